/*
 * Finds the path a track sounds from, in the engine's layers when it is ready and otherwise in the
 * kit settings.
 */
#include "export/TrackSampleSource.h"

#include <mutex>

#include "engine/processor/QuillonAudioProcessor.h"

namespace quillon
{
TrackSampleSource trackSampleSource(QuillonAudioProcessor& processor, int track)
{
    if (track < 0 || track >= kNumTracks)
        return {};
    const auto t = (size_t) track;
    using Guard = std::lock_guard<RecursivePriorityMutex>;

    {
        // This lock stays held while the path is read, so the check and the read are one step to
        // its other holders. The order is ready, samples, paths.
        const Guard ready(processor.engineHost.engineReadyLock);
        if (processor.engineHost.engineReady)
        {
            const Guard samples(processor.trackSamples.sampleLock);
            const Guard paths(processor.trackSamples.layerPathLock);
            const int layer = juce::jlimit(0, kNumSampleLayers - 1, processor.trackSamples.trackLayer[t].load());
            return { processor.trackSamples.layerPaths[t][(size_t) layer], layer };
        }
    }

    // A kit file that has gone stays named, so a render that needs it fails rather than leaving
    // the track out.
    const int option = processor.trackSamples.customKitOption[t];
    const auto& factory = processor.trackSamples.factorySamples[t];
    if (option == 0)
        return { processor.trackSamples.customKitPath[t], 0 };
    // Factory samples count from 1, so option 1 is factory[0]; an option outside the list gives an
    // empty path.
    if (option >= 1 && option <= factory.size())
        return { factory[option - 1].getFullPathName(), 0 };
    return {};
}
} // namespace quillon
