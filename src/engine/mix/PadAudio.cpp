// Rendered pad audio: the preload of a pad's rendered file, and the audio thread's choice and mix
// of it. Nothing the audio thread calls here allocates, locks or waits.
#include "engine/mix/PadAudio.h"

#include <new>

#include "engine/mix/PositionStep.h"
#include "model/ProjectStateService.h"
#include "support/OutsideAudio.h"
#include "support/SoundFormats.h"

namespace quillon
{
namespace
{
constexpr double padFadeStep = 1.0 / 256.0;
constexpr double crossfadeInStep = 1.0 / 128.0;
constexpr double crossfadeOutStep = 1.0 / 512.0;

// Stops exactly on the target instead of stepping past it; mixPadAudio relies on this when it
// compares the fade gain with 0.0.
double moveToward(double value, double target, double step) noexcept
{
    return value < target ? juce::jmin(target, value + step) : juce::jmax(target, value - step);
}

// Linear interpolation between sample i0 and the next one, which wraps to the first at the end.
float readInterpolated(const juce::AudioBuffer<float>& audio, int outputChannel, double position) noexcept
{
    // The position must lie in 0 up to, but not including, the length: i0 is not checked here. A
    // mono buffer serves both output channels.
    const int length = audio.getNumSamples();
    const int channel = audio.getNumChannels() == 1 ? 0 : juce::jmin(outputChannel, audio.getNumChannels() - 1);
    const int i0 = (int) position;
    const int i1 = i0 + 1 < length ? i0 + 1 : 0;
    const auto* samples = audio.getReadPointer(channel);
    const float frac = (float) (position - i0);
    return samples[i0] + frac * (samples[i1] - samples[i0]);
}

// Maps the player's progress to a sample of the loop, so pads of different lengths stay aligned:
// 0.25 of 88,200 samples gives 22,050. A progress of 1.0 is held at the last sample, which keeps
// the result a valid index.
double startPosition(const juce::AudioBuffer<float>& audio, float progress) noexcept
{
    return juce::jlimit(0.0, (double) juce::jmax(0, audio.getNumSamples() - 1),
                        (double) progress * audio.getNumSamples());
}
} // namespace

PadAudio::PadAudio(engine::Player& sequencer, const std::atomic<bool>& playing, DetachedTasks& tasks,
                   EngineCommandSender& commands)
    : player(sequencer), isPlaying(playing), preloads(tasks), preloadLink(commands)
{
}

// A preload may still be reading on its worker; once the link is cut it can no longer reach the
// command sender.
PadAudio::~PadAudio() { cutPreloadLink(); }

void PadAudio::cutPreloadLink() { preloadLink.cut(); }

void PadAudio::preloadAudioBufferForSlot(int slot, const juce::File& file)
{
    if (slot < 0 || slot >= kNumPads)
        return;

    // The read may outlive its owner (a stalled disk): it reaches the command queue only through the link.
    preloads.launch([link = preloadLink, slot, file] {
        juce::AudioFormatManager formats;
        sample::registerSoundFormats(formats);
        const auto reader = sample::openOutsideAudio(formats, file);
        // The length is checked before it is narrowed to int below. Returning here sends no
        // command, so the pad keeps its present audio.
        if (reader == nullptr || reader->lengthInSamples > sample::kMaxWholeFileFrames)
            return;

        auto command = EngineCommand::make(EngineCommand::SetSlotAudio);
        try
        {
            const auto length = (int) reader->lengthInSamples;
            auto buffer = std::make_unique<juce::AudioBuffer<float>>(2, length);
            buffer->clear();
            if (! reader->read(buffer.get(), 0, length, 0, true, true))
                return;
            command.slot = slot;
            // Ownership passes to the raw pointer in the command only after the read has
            // succeeded; until then the unique_ptr frees the buffer on a failed read.
            command.slotAudio = buffer.release();
            command.slotAudioRate = reader->sampleRate;
        }
        catch (const std::bad_alloc&)
        {
            return; // too large to hold: the pad keeps the audio it had
        }
        // If the call does not go through, nobody else has the command, so its buffer is freed
        // here on the worker.
        if (! link.call([&command](EngineCommandSender& commands) { commands.push(command); }))
            freeOwnedObjects(command);
    });
}

// The pad check comes first because it guards the indexing. An empty buffer counts as no audio, so
// the mixing code can count on at least one sample and one channel.
bool PadAudio::slotHasAudio(int slot) const noexcept
{
    return ProjectStateService::isPad(slot) && slotAudio[(size_t) slot] != nullptr
           && slotAudio[(size_t) slot]->getNumSamples() > 0 && slotAudio[(size_t) slot]->getNumChannels() > 0;
}

// Only stores the choice; selectPadAudio applies it once the player reports the switch. A later
// request overwrites one still waiting. An audio choice of 0 means steps were requested, while -1
// means there is no request.
int PadAudio::requestPadAudio(int pad) noexcept
{
    if (slotHasAudio(pad))
    {
        requestedSlot = pad;
        requestedAudio = 1;
    }
    else
    {
        requestedSlot = -1;
        requestedAudio = 0;
    }
    return requestedAudio;
}

void PadAudio::setSlotAudio(EngineCommand& command) noexcept
{
    if (command.slot < 0 || command.slot >= kNumPads)
        return;

    // The record takes the previous buffer back so that the dispatcher retires it.
    const auto slot = (size_t) command.slot;
    // The old buffer is released before the reset, since resetting a slot that still owned it
    // would free memory on the audio thread.
    auto* previous = slotAudio[slot].release();
    slotAudio[slot].reset(command.slotAudio);
    // A command without a buffer empties the pad, and its rate of 0 makes positionStep fall back
    // to 1.
    slotAudioRate[slot] = command.slotAudio != nullptr ? command.slotAudioRate : 0.0;
    command.slotAudio = previous;
}

// Turns the waiting request into the slot and mode that mixPadAudio reads, once the player has
// switched. Without a switch the request stays waiting.
void PadAudio::selectPadAudio() noexcept
{
    const int b = player.switchedBeat;
    if (b == -1)
        return;
    // A switch no pad request asked for (a cue from the window) is used up where it happened: kept,
    // it would take the next request's audio choice at the end of that request's block, before the
    // request's own switch at its bar line.
    if (requestedAudio == -1)
    {
        player.switchedBeat = -1;
        return;
    }

    // A sequenced pad that was switched to by its note or cue plays its rendered audio if it has some.
    if (requestedAudio == 0 && requestedSlot < 0 && slotHasAudio(b))
    {
        // The request found no audio, but a preload may have been installed since, so the pad is
        // looked up again at the switch.
        requestedSlot = b;
        requestedAudio = 1;
    }
    // With steps chosen the slot keeps its old value; the mode alone tells mixPadAudio that the
    // selection has no audio to play.
    if (requestedSlot >= 0)
        audioSlot.store(requestedSlot, std::memory_order_relaxed);
    slotAudioMode.store(requestedAudio, std::memory_order_relaxed);

    requestedSlot = -1;
    requestedAudio = -1;
    player.switchedBeat = -1;
    player.pendingAudio = -1;
}

// Compares the selected slot and mode with those sounding, then starts a fade or a crossfade and
// adds the audio to the buffer. The fade gain covers everything heard here; the two crossfade
// gains divide it between the new and the old pad.
void PadAudio::mixPadAudio(juce::AudioBuffer<float>& buffer) noexcept
{
    auto stopPadAudio = [this](int slot, int mode) noexcept {
        fadeGain = fadeTarget = 0.0;
        soundingSlot = slot;
        soundingMode = mode;
        crossfading = false;
        crossfadeSlot = -1;
        crossfadeInGain = 0.0;
        crossfadeOutGain = 1.0;
    };
    auto playable = [this](int slot, int mode) noexcept { return mode == 1 && slotHasAudio(slot); };

    if (! isPlaying.load(std::memory_order_relaxed))
    {
        // With -1 as the sounding slot and mode, the next start of the transport sees a change of
        // selection and fades in from silence.
        stopPadAudio(-1, -1);
        return;
    }

    // Slot and mode are read once, so a change from another thread takes effect at the next block
    // and not in the middle of this one.
    const float progress = player.blockStartProgress.load(std::memory_order_relaxed);
    const int s = audioSlot.load(std::memory_order_relaxed);
    const int m = slotAudioMode.load(std::memory_order_relaxed);

    if (s != soundingSlot || m != soundingMode)
    {
        if (fadeGain > 0.0 && slotHasAudio(soundingSlot))
        {
            crossfading = true;
            crossfadeSlot = soundingSlot;
            crossfadeInGain = 0.0;
            crossfadeOutGain = 1.0;
            // The outgoing loop is placed by the same progress as the incoming one, and from here
            // on it advances on its own across blocks.
            crossfadePosition = startPosition(*slotAudio[(size_t) crossfadeSlot], progress);
            soundingSlot = s;
            soundingMode = m;
        }
        else
        {
            fadeTarget = 0.0;
        }
    }

    const bool selectionPlayable = playable(s, m);
    if (! selectionPlayable && ! playable(soundingSlot, soundingMode) && ! crossfading && fadeGain == 0.0)
    {
        stopPadAudio(s, m);
        return;
    }
    if (selectionPlayable && fadeGain == 0.0 && fadeTarget == 0.0)
    {
        fadeTarget = 1.0;
        soundingSlot = s;
        soundingMode = m;
    }

    // Recomputed from the progress in each block, so rounding in the per-sample steps cannot build
    // up and pull the loop away from the player.
    double position =
        playable(soundingSlot, soundingMode) ? startPosition(*slotAudio[(size_t) soundingSlot], progress) : 0.0;
    const int channels = juce::jmin(2, buffer.getNumChannels());

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        fadeGain = moveToward(fadeGain, fadeTarget, padFadeStep);
        if (fadeGain == 0.0 && (s != soundingSlot || m != soundingMode))
        {
            soundingSlot = s;
            soundingMode = m;
            if (selectionPlayable)
            {
                fadeTarget = 1.0;
                // The position computed before the loop belonged to the previous selection, so it
                // is taken anew for this pad's length.
                position = startPosition(*slotAudio[(size_t) s], progress);
            }
        }

        if (crossfading)
        {
            crossfadeInGain = juce::jmin(1.0, crossfadeInGain + crossfadeInStep);
            crossfadeOutGain = juce::jmax(0.0, crossfadeOutGain - crossfadeOutStep);
        }

        if (! playable(soundingSlot, soundingMode))
            continue;

        const auto& audio = *slotAudio[(size_t) soundingSlot];
        // Asked again because a command may have emptied the outgoing pad since the crossfade
        // began.
        const bool fromSource = crossfading && slotHasAudio(crossfadeSlot);
        // Each pad's audio keeps its own trim while the two overlap.
        const float gain = slotGain[(size_t) soundingSlot].load(std::memory_order_relaxed) * (float) fadeGain
                           * (crossfading ? (float) crossfadeInGain : 1.0f);
        for (int c = 0; c < channels; ++c)
        {
            float value = gain * readInterpolated(audio, c, position);
            if (fromSource)
                value += slotGain[(size_t) crossfadeSlot].load(std::memory_order_relaxed)
                         * (float) (fadeGain * crossfadeOutGain)
                         * readInterpolated(*slotAudio[(size_t) crossfadeSlot], c, crossfadePosition);
            buffer.addSample(c, i, value);
        }

        position += positionStep(slotAudioRate[(size_t) soundingSlot], slotHostRate);
        // Subtracting the length keeps the fraction: at a step of 1 in a loop of 100 samples, 99.5
        // goes on at 0.5.
        if (position >= audio.getNumSamples())
            position -= audio.getNumSamples();
        if (fromSource)
        {
            const auto& source = *slotAudio[(size_t) crossfadeSlot];
            crossfadePosition += positionStep(slotAudioRate[(size_t) crossfadeSlot], slotHostRate);
            if (crossfadePosition >= source.getNumSamples())
                crossfadePosition -= source.getNumSamples();
        }

        // The incoming gain reached 1 well before this point, so dropping the crossfade factor
        // causes no jump.
        if (crossfading && crossfadeOutGain <= 0.0)
        {
            crossfading = false;
            crossfadeSlot = -1;
            crossfadeInGain = 0.0;
            crossfadeOutGain = 1.0;
        }
    }
}
} // namespace quillon
