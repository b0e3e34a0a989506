// Track samples: loading through the layer rotation, the engine start's reload and the audition.

#include "engine/processor/QuillonAudioProcessor.h"

#include <climits>
#include <mutex>
#include <utility>

#include "engine/samples/AuditionEvent.h"
#include "engine/csound/LayerReservations.h"
#include "engine/samples/SampleTablePaths.h"
#include "engine/samples/TrackSampleLoader.h"
#include "support/SoundFormats.h"

namespace
{
using ProjectService = quillon::ProjectStateService;

using SampleGuard = std::lock_guard<quillon::RecursivePriorityMutex>;

// The sample an engine start puts back on a track, by its kit option: 0 = the track's own file
// while it is still there (onlyIfPresent: the reading half looks), n = the track's factory sample n
// (an empty path when the list is short of it). Nothing for any other option.
struct StartupSample
{
    int track;
    juce::String path;
    bool onlyIfPresent = false;
    bool present = true;
    quillon::TrackSampleLoader::Read read {};
};

std::optional<StartupSample> startupSample(const QuillonAudioProcessor& processor, int track)
{
    const auto t = (size_t) track;
    const int option = processor.customKitOption[t];

    if (option == 0)
    {
        const auto& path = processor.customKitPath[t];
        if (path.isNotEmpty())
            return StartupSample { track, path, true };
        return std::nullopt;
    }

    if (option > 0 && processor.factorySampleCount[t] >= option)
    {
        const auto& list = processor.factorySamples[t];
        return StartupSample { track, option - 1 < list.size() ? list[option - 1].getFullPathName() : juce::String() };
    }
    return std::nullopt;
}

// Sets the engine-ready flag; true when a custom kit waited for it, which is then no longer waiting.
bool markEngineReady(QuillonAudioProcessor& processor)
{
    const SampleGuard guard(processor.engineHost.engineReadyLock);
    processor.engineHost.engineReady = true;
    return std::exchange(processor.customKitPending, false);
}
} // namespace

void QuillonAudioProcessor::loadTrackSample(int track, const juce::String& path)
{
    if (! ProjectService::isTrack(track))
        return;

    const SampleGuard guard(sampleLock);
    const auto t = (size_t) track;
    const int current = trackLayer[t];
    const int layer = quillon::layers::findFreeLayer(engineHost.liveEngine, track, current);

    if (layer >= 0 && _loadSampleIntoEngine(track, layer, path))
    {
        switchToLoadedLayer(track, layer, current);
        return;
    }

    // No free layer yet, or the engine's queue is full: the timer tries again.
    pendingSamples[t] = path;
}

void QuillonAudioProcessor::switchToLoadedLayer(int track, int layer, int left)
{
    const auto t = (size_t) track;
    pendingSamples[t].reset();
    quillon::layers::holdAfterSwitch(engineHost.liveEngine, track, layer, left);
    // After its ready count: the audio thread that sees the layer also sees when it is ready.
    trackLayer[t].store(layer, std::memory_order_release);
}

bool QuillonAudioProcessor::_loadSampleIntoEngine(int track, int layer, const juce::String& path)
{
    if (! ProjectService::isTrack(track) || layer < 0 || layer >= quillon::kNumSampleLayers)
        return false;

    const SampleGuard guard(sampleLock);
    quillon::TrackSampleLoader loader(engineHost.liveEngine, engineHost.offlineEngine->engine, formatManager, conversionFolder);
    return recordEngineLoad(track, layer, path, loader.load(track, layer, path));
}

bool QuillonAudioProcessor::recordEngineLoad(int track, int layer, const juce::String& path,
                                             quillon::TrackSampleLoader::Outcome outcome)
{
    if (outcome == quillon::TrackSampleLoader::Outcome::queueFull)
        return false;

    trackLayerReadyAt[(size_t) track].store(engineHost.liveEngine.queuedScoreStrings(), std::memory_order_release);
    const SampleGuard pathGuard(layerPathLock);
    layerPaths[(size_t) track][(size_t) layer] = outcome == quillon::TrackSampleLoader::Outcome::loaded ? path : juce::String();
    return true;
}

void QuillonAudioProcessor::retryPendingSampleLoads()
{
    const SampleGuard guard(sampleLock);
    std::vector<RetriedRead> done;
    {
        const std::lock_guard<std::mutex> hold(retriedReadsLock);
        done.swap(retriedReads);
    }
    for (auto& read : done)
    {
        retryReading[(size_t) read.track] = false;
        // A load made since, or an engine start, has taken the track's wait away.
        if (pendingSamples[(size_t) read.track] == read.path)
            handRetriedRead(read);
    }

    // A read starts only once a layer is free to take it.
    for (int t = 0; t < quillon::kNumTracks; ++t)
        if (const auto& pending = pendingSamples[(size_t) t]; pending && ! retryReading[(size_t) t]
            && quillon::layers::findFreeLayer(engineHost.liveEngine, t, trackLayer[(size_t) t]) >= 0)
            startRetriedRead(t, *pending);
}

void QuillonAudioProcessor::startRetriedRead(int track, const juce::String& path)
{
    // The read may outlive the processor (a stalled disk): it reaches it only through the link.
    // What it converts goes into the folder it holds, which outlives the processor as long as it runs.
    retryReading[(size_t) track] = preloadTasks.launch([link = preloadLink, track, path, folder = sharedConversionFolder,
                                                        gate = sampleReadGate] {
        if (gate)
            gate();
        juce::AudioFormatManager formats;
        quillon::sample::registerSoundFormats(formats);
        RetriedRead done { track, path, {} };
        try
        {
            const auto target = quillon::retryConversionTarget(*folder, track, juce::File(path));
            done.read = quillon::TrackSampleLoader::read(path, formats, *folder, target);
        }
        catch (...)
        {
            // Out of memory or a failing reader: refused as a file that cannot be read, so the
            // track does not wait for a read that never comes back.
            done.read = { nullptr, "cannot read the file" };
        }
        link.call([&done](QuillonAudioProcessor& processor) {
            const std::lock_guard<std::mutex> hold(processor.retriedReadsLock);
            processor.retriedReads.push_back(std::move(done));
        });
    });
}

void QuillonAudioProcessor::handRetriedRead(RetriedRead& done)
{
    const int current = trackLayer[(size_t) done.track];
    const int layer = quillon::layers::findFreeLayer(engineHost.liveEngine, done.track, current);
    if (layer < 0)
        return; // still waiting; read again once a layer is free

    quillon::TrackSampleLoader loader(engineHost.liveEngine, engineHost.offlineEngine->engine, formatManager, conversionFolder);
    if (recordEngineLoad(done.track, layer, done.path, loader.hand(done.track, layer, done.path, done.read)))
        switchToLoadedLayer(done.track, layer, current);
}

void QuillonAudioProcessor::reloadTrackSamples() { collectTrackSamples()()(); }

quillon::EngineStarter::Client::SampleRead QuillonAudioProcessor::collectTrackSamples()
{
    auto samples = std::make_shared<std::vector<StartupSample>>();
    {
        const SampleGuard guard(sampleLock);
        for (int t = 0; t < quillon::kNumTracks; ++t)
            if (auto sample = startupSample(*this, t))
                samples->push_back(std::move(*sample));
    }

    // The reading half may outlive the processor (a stalled disk): it only names it for the
    // hand-over, which the starter runs while the processor exists, and converts into the folder it
    // holds.
    return [this, samples, folder = sharedConversionFolder, gate = sampleReadGate]() -> SampleHandOver {
        if (gate)
            gate();
        juce::AudioFormatManager formats;
        quillon::sample::registerSoundFormats(formats);
        for (auto& sample : *samples)
        {
            const juce::File file(sample.path);
            if (sample.onlyIfPresent && (! file.exists() || file.isDirectory()))
                sample.present = false;
            else if (sample.path.isNotEmpty())
                sample.read = quillon::TrackSampleLoader::read(sample.path, formats, *folder,
                                                               quillon::conversionTarget(*folder, sample.track, 0, file));
        }

        return [this, samples] {
            {
                const SampleGuard guard(sampleLock);
                for (auto& track : engineHost.liveEngine.layerFreeAt)
                    for (auto& layer : track)
                        layer.store(0);
                for (auto& pending : pendingSamples)
                    pending.reset();
                for (auto& layer : trackLayer)
                    layer.store(0, std::memory_order_release);

                // Straight into layer 0: nothing plays yet, so there is nothing to rotate away from.
                // A track without a sample to put back keeps what its layer 0 held.
                quillon::TrackSampleLoader loader(engineHost.liveEngine, engineHost.offlineEngine->engine, formatManager, conversionFolder);
                for (auto& sample : *samples)
                    if (sample.present)
                        recordEngineLoad(sample.track, 0, sample.path,
                                         sample.path.isEmpty() ? loader.load(sample.track, 0, sample.path)
                                                               : loader.hand(sample.track, 0, sample.path, sample.read));
            }

            // A restarted orchestra holds its own initial values: every channel goes out again.
            channelsDirty.store(true);
            liveChannels.resendAll();
        };
    };
}

void QuillonAudioProcessor::onEngineReady()
{
    if (markEngineReady(*this))
        applyCustomKitSamples();
}

void QuillonAudioProcessor::onEngineReadyAfterReload()
{
    if (! markEngineReady(*this))
        return;
    for (int t = 0; t < quillon::kNumTracks; ++t)
        if (const auto path = customKitSample(t))
            loadTrackSampleLater(t, *path);
}

void QuillonAudioProcessor::loadTrackSampleLater(int track, const juce::String& path)
{
    if (! ProjectService::isTrack(track))
        return;
    if (path.isEmpty())
    {
        loadTrackSample(track, path);
        return;
    }
    const SampleGuard guard(sampleLock);
    pendingSamples[(size_t) track] = path;
}

std::optional<juce::String> QuillonAudioProcessor::customKitSample(int track) const
{
    const auto i = (size_t) track;
    const int option = customKitOption[i];
    if (option == 0)
        return customKitPath[i];
    if (option >= 1 && option <= factorySamples[i].size())
        return factorySamples[i][option - 1].getFullPathName();
    return std::nullopt;
}

void QuillonAudioProcessor::applyCustomKitSamples()
{
    for (int t = 0; t < quillon::kNumTracks; ++t)
        if (const auto path = customKitSample(t))
            loadTrackSample(t, *path);
}

void QuillonAudioProcessor::auditionTrack(int track)
{
    if (! ProjectService::isTrack(track))
        return;

    const SampleGuard guard(sampleLock);
    const auto t = (size_t) track;
    const int layer = trackLayer[t];
    const auto event = quillon::makeAuditionEvent(track, layer, engineHost.liveEngine.tableFrames[t][(size_t) layer], engineMirror.sampleRegions[t]);

    // While the engine is stopped the string waits in its queue.
    quillon::markTrackPlaying(engineHost.liveEngine, track, layer, event.seconds);
    engineHost.liveEngine.queueScoreEvent(event.note.toRawUTF8());
}
