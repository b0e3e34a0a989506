// The engine start's calls for the track samples.

#include "engine/processor/QuillonAudioProcessor.h"

#include <mutex>
#include <new>
#include <utility>

#include "support/OutsideAudio.h"
#include "support/SoundFormats.h"

namespace
{
using SampleGuard = std::lock_guard<quillon::RecursivePriorityMutex>;

// Sets the engine-ready flag; true when a custom kit waited for it, which is then no longer waiting.
bool markEngineReady(QuillonAudioProcessor& processor)
{
    const SampleGuard guard(processor.engineHost.engineReadyLock);
    processor.engineHost.engineReady = true;
    return std::exchange(processor.customKitPending, false);
}
} // namespace

void QuillonAudioProcessor::reloadTrackSamples() { collectTrackSamples()()(); }

void QuillonAudioProcessor::trackSamplesReloaded()
{
    // A restarted orchestra holds its own initial values: every channel goes out again.
    channelsDirty.store(true);
    liveChannels.resendAll();
}

void QuillonAudioProcessor::onEngineReady()
{
    if (markEngineReady(*this))
        trackSamples.applyCustomKitSamples();
}

void QuillonAudioProcessor::onEngineReadyAfterReload()
{
    if (! markEngineReady(*this))
        return;
    for (int t = 0; t < quillon::kNumTracks; ++t)
        if (const auto path = trackSamples.customKitSample(t))
            trackSamples.loadTrackSampleLater(t, *path);
}
