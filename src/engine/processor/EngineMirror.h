#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "engine/commands/TrackRecord.h"
#include "engine/samples/TrackRegion.h"
#include "model/SampleRegion.h"
#include "model/Sizes.h"
#include "support/LatestValue.h"

namespace quillon
{
class EngineCommandSender;
class ProjectStateService;

namespace engine
{
class Player;
} // namespace engine

// The engine's copy of the project follows the project (message thread): project notifications
// become engine commands, and the per-pad and per-track copies that the audio thread reads are
// kept current.
class EngineMirror
{
public:
    // The project is reached through its owner's pointer, which may be set after this is built.
    EngineMirror(const std::unique_ptr<ProjectStateService>& project, engine::Player& sequencer,
                 EngineCommandSender& commands, std::atomic<bool>& midiModeCopy);

    // Rebuilds the whole engine copy: every pad, the pad notes and the per-track settings.
    void resyncEngine();
    // Resend one pad (length, FX and all tracks), one track of a pad, or one pad's FX block.
    // Beats outside 0..15 and tracks outside 0..11 are ignored.
    void sendBeatToEngine(int beat);
    void sendBeatTrackToEngine(int beat, int track);
    void sendBeatFX(int beat);

    // Project notifications and engine-interface calls that change a copy.
    void onDidChangeTrackPitch(int track, int note);
    void onDidChangeTrackMidiRouting(int track, int routing);
    void onDidChangeTrackMidiChannel(int track, int channel);
    void onDidChangeBeatFX(int beat);
    void onDidChangeSampleRegion(int track);
    void onDidChangeBeatLocks(int beat);
    void onDidChangeMidiMode();
    void setBeatMidiPitch(int beat, int note);
    std::array<int, 16> getBeatMidiPitches() const;
    std::array<bool, 16> getBeatLocks() const { return beatLocks; }
    void setBeatLocked(int beat, bool locked);

    // Per-pad and per-track copies of the project that the audio thread reads.
    std::array<std::atomic<int>, kNumPads> padNotes {};
    std::array<std::atomic<int>, kNumTracks> trackPitch {};
    std::array<std::atomic<int>, kNumTracks> trackMidiRouting {};
    std::array<std::atomic<int>, kNumTracks> trackMidiChannel {};
    std::array<bool, kNumPads> beatLocks {};
    std::array<TrackRegion, kNumTracks> sampleRegions {};
    // Each track's sample region as the message thread last set it; the audio thread copies it into
    // trackSettings at the start of a block.
    std::array<LatestValue<sample::Region>, kNumTracks> publishedRegions;

    // Every pad's FX block is to be sent again; the processor's timer does it.
    bool resendAllBeatFX = false;

private:
    // The note lists of one pad, and its loop window in steps.
    std::array<engine::EventList, kNumTracks> buildBeatNotes(int beat, int& windowSteps) const;
    void writeTrackSettingsFromProject();

    const std::unique_ptr<ProjectStateService>& projectState;
    engine::Player& player;
    EngineCommandSender& commandSender;
    std::atomic<bool>& midiMode;
};
} // namespace quillon
