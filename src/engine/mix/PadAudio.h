#pragma once

#include <array>
#include <atomic>
#include <memory>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/commands/EngineCommand.h"
#include "engine/commands/EngineCommandSender.h"
#include "engine/sequencer/Player.h"
#include "model/Sizes.h"
#include "support/DetachedTasks.h"
#include "support/OwnerLink.h"

namespace quillon
{
// Rendered pad audio: a pad switched to with audio plays its rendered loop in place of its steps,
// faded in and out, and crossfaded from the audio of the pad it replaces. The audio thread owns
// the playing state; the buffers arrive through the command queue.
class PadAudio
{
public:
    // The preloads run as `tasks` and hand what they read to `commands`. Needs the player and the
    // transport flag `isPlaying` for as long as it exists.
    PadAudio(engine::Player& player, const std::atomic<bool>& isPlaying, DetachedTasks& tasks,
             EngineCommandSender& commands);
    ~PadAudio();

    // Reads a pad's rendered audio on a worker thread and installs it through the command queue.
    void preloadAudioBufferForSlot(int slot, const juce::File& file);
    // Preloads still reading are cut off from the command queue: the owner's teardown calls this
    // once they have had their wait, before it frees what is still queued.
    void cutPreloadLink();

    // Audio thread. A pad request: the pad plays its rendered audio when it has some. Returns the
    // choice the player waits with (1 audio, 0 steps).
    int requestPadAudio(int pad) noexcept;
    // Installs the command's buffer as its pad's audio; the command takes the previous one back.
    void setSlotAudio(EngineCommand& command) noexcept;
    void selectPadAudio() noexcept;
    void mixPadAudio(juce::AudioBuffer<float>& buffer) noexcept;

    // Whether the playing pad plays its rendered audio (1) or its steps (0): the audio thread
    // switches it with the pad, a state load sets it back to the steps.
    std::atomic<int> slotAudioMode { 0 };
    // The pad whose rendered audio plays: the editor's pad activation and the audio thread's pad
    // switch both set it.
    std::atomic<int> audioSlot { 0 };
    // The host's sample rate, set before the audio thread runs.
    double slotHostRate = 44100.0;
    std::array<std::unique_ptr<juce::AudioBuffer<float>>, kNumPads> slotAudio;
    std::array<double, kNumPads> slotAudioRate {};
    // Each pad's trim as a gain: set by a state load, a preparation and the editor, read by the
    // audio thread.
    std::array<std::atomic<float>, kNumPads> slotGain {};

private:
    bool slotHasAudio(int slot) const noexcept;

    engine::Player& player;
    const std::atomic<bool>& isPlaying;
    DetachedTasks& preloads;
    // How a preload still reading reaches the command queue.
    OwnerLink<EngineCommandSender> preloadLink;

    double fadeGain = 0.0;
    double fadeTarget = 0.0;
    int soundingSlot = -1;
    int soundingMode = -1;
    bool crossfading = false;
    int crossfadeSlot = -1;
    double crossfadeInGain = 0.0;
    double crossfadeOutGain = 1.0;
    double crossfadePosition = 0.0;
    int requestedSlot = -1;
    int requestedAudio = -1;

    JUCE_DECLARE_NON_COPYABLE(PadAudio)
};
} // namespace quillon
