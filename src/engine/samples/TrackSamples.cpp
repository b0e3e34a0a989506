// Track samples: loading through the layer rotation, the retried loads, the engine start's reload
// and the audition.

#include "engine/samples/TrackSamples.h"

#include <mutex>
#include <utility>

#include "engine/csound/Csound.h"
#include "engine/samples/AuditionEvent.h"
#include "engine/csound/LayerReservations.h"
#include "engine/samples/FactorySamples.h"
#include "engine/samples/SampleTablePaths.h"
#include "kits/FactorySampleInstaller.h"
#include "model/Paths.h"
#include "model/ProjectStateService.h"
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

std::optional<StartupSample> startupSample(const quillon::TrackSamples& samples, int track)
{
    const auto t = (size_t) track;
    const int option = samples.customKitOption[t];

    if (option == 0)
    {
        const auto& path = samples.customKitPath[t];
        if (path.isNotEmpty())
            return StartupSample { track, path, true };
        return std::nullopt;
    }

    if (option > 0 && samples.factorySampleCount[t] >= option)
    {
        const auto& list = samples.factorySamples[t];
        return StartupSample { track, option - 1 < list.size() ? list[option - 1].getFullPathName() : juce::String() };
    }
    return std::nullopt;
}
} // namespace

namespace quillon
{
TrackSamples::TrackSamples(Client& owner, juce::AudioFormatManager& formats, const juce::File& folder,
                           const std::shared_ptr<const juce::File>& sharedFolder, DetachedTasks& tasks,
                           const std::function<void()>& readGate)
    : factorySamplesFolder(paths::factorySamplesFolder()), client(owner), formatManager(formats),
      conversionFolder(folder), sharedConversionFolder(sharedFolder), readTasks(tasks), sampleReadGate(readGate)
{
    customKitOption.fill(1);
}

TrackSamples::~TrackSamples() { readLink.cut(); }

void TrackSamples::readFactorySampleLists()
{
    for (int t = 0; t < kNumTracks; ++t)
    {
        factorySamples[(size_t) t] = factorySamplesOfTrack(factorySamplesFolder, t);
        factorySampleCount[(size_t) t] = factorySamples[(size_t) t].size();
    }
}

void TrackSamples::loadTrackSample(int track, const juce::String& path)
{
    if (! ProjectService::isTrack(track))
        return;

    const SampleGuard guard(sampleLock);
    const auto t = (size_t) track;
    const int current = trackLayer[t];
    const int layer = layers::findFreeLayer(client.liveSampleEngine(), track, current);

    if (layer >= 0 && _loadSampleIntoEngine(track, layer, path))
    {
        switchToLoadedLayer(track, layer, current);
        return;
    }

    // No free layer yet, or the engine's queue is full: the timer tries again.
    pendingSamples[t] = path;
}

void TrackSamples::switchToLoadedLayer(int track, int layer, int left)
{
    const auto t = (size_t) track;
    pendingSamples[t].reset();
    layers::holdAfterSwitch(client.liveSampleEngine(), track, layer, left);
    // After its ready count: the audio thread that sees the layer also sees when it is ready.
    trackLayer[t].store(layer, std::memory_order_release);
}

bool TrackSamples::_loadSampleIntoEngine(int track, int layer, const juce::String& path)
{
    if (! ProjectService::isTrack(track) || layer < 0 || layer >= kNumSampleLayers)
        return false;

    const SampleGuard guard(sampleLock);
    TrackSampleLoader loader(client.liveSampleEngine(), client.offlineSampleEngine(), formatManager, conversionFolder,
                             factorySamplesFolder);
    return recordEngineLoad(track, layer, path, loader.load(track, layer, path));
}

bool TrackSamples::recordEngineLoad(int track, int layer, const juce::String& path, TrackSampleLoader::Outcome outcome)
{
    if (outcome == TrackSampleLoader::Outcome::queueFull)
        return false;

    trackLayerReadyAt[(size_t) track].store(client.liveSampleEngine().queuedScoreStrings(), std::memory_order_release);
    const SampleGuard pathGuard(layerPathLock);
    layerPaths[(size_t) track][(size_t) layer] = outcome == TrackSampleLoader::Outcome::loaded ? path : juce::String();
    return true;
}

void TrackSamples::retryPendingSampleLoads()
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
    for (int t = 0; t < kNumTracks; ++t)
        if (const auto& pending = pendingSamples[(size_t) t];
            pending && ! retryReading[(size_t) t]
            && layers::findFreeLayer(client.liveSampleEngine(), t, trackLayer[(size_t) t]) >= 0)
            startRetriedRead(t, *pending);
}

void TrackSamples::startRetriedRead(int track, const juce::String& path)
{
    // The read may outlive this object (a stalled disk): it reaches it only through the link.
    // What it converts goes into the folder it holds, which outlives the owner as long as it runs.
    retryReading[(size_t) track] = readTasks.launch([link = readLink, track, path, folder = sharedConversionFolder,
                                                     gate = sampleReadGate, factoryFolder = factorySamplesFolder] {
        if (gate)
            gate();
        juce::AudioFormatManager formats;
        sample::registerSoundFormats(formats);
        RetriedRead done { track, path, {} };
        try
        {
            const auto target = retryConversionTarget(*folder, track, juce::File(path));
            done.read = TrackSampleLoader::read(path, formats, *folder, target, factoryFolder);
        }
        catch (...)
        {
            // Out of memory or a failing reader: refused as a file that cannot be read, so the
            // track does not wait for a read that never comes back.
            done.read = { nullptr, "cannot read the file" };
        }
        link.call([&done](TrackSamples& samples) {
            const std::lock_guard<std::mutex> hold(samples.retriedReadsLock);
            samples.retriedReads.push_back(std::move(done));
        });
    });
}

void TrackSamples::handRetriedRead(RetriedRead& done)
{
    const int current = trackLayer[(size_t) done.track];
    const int layer = layers::findFreeLayer(client.liveSampleEngine(), done.track, current);
    if (layer < 0)
        return; // still waiting; read again once a layer is free

    TrackSampleLoader loader(client.liveSampleEngine(), client.offlineSampleEngine(), formatManager, conversionFolder,
                             factorySamplesFolder);
    if (recordEngineLoad(done.track, layer, done.path, loader.hand(done.track, layer, done.path, done.read)))
        switchToLoadedLayer(done.track, layer, current);
}

EngineStarter::Client::SampleRead TrackSamples::collectTrackSamples()
{
    using SampleHandOver = EngineStarter::Client::SampleHandOver;
    auto samples = std::make_shared<std::vector<StartupSample>>();
    {
        const SampleGuard guard(sampleLock);
        for (int t = 0; t < kNumTracks; ++t)
            if (auto sample = startupSample(*this, t))
                samples->push_back(std::move(*sample));
    }

    // The reading half may outlive this object (a stalled disk): it only names it for the
    // hand-over, which the starter runs while the owner exists, and converts into the folder it
    // holds.
    return [this, samples, folder = sharedConversionFolder, gate = sampleReadGate,
            factoryFolder = factorySamplesFolder]() -> SampleHandOver {
        if (gate)
            gate();
        juce::AudioFormatManager formats;
        sample::registerSoundFormats(formats);
        for (auto& sample : *samples)
        {
            const juce::File file(sample.path);
            if (sample.onlyIfPresent && (! file.exists() || file.isDirectory()))
                sample.present = false;
            else if (sample.path.isNotEmpty())
                sample.read = TrackSampleLoader::read(sample.path, formats, *folder,
                                                      conversionTarget(*folder, sample.track, 0, file), factoryFolder);
        }

        return [this, samples] {
            {
                const SampleGuard guard(sampleLock);
                auto& liveEngine = client.liveSampleEngine();
                for (auto& track : liveEngine.layerFreeAt)
                    for (auto& layer : track)
                        layer.store(0);
                for (auto& pending : pendingSamples)
                    pending.reset();
                for (auto& layer : trackLayer)
                    layer.store(0, std::memory_order_release);

                // Straight into layer 0: nothing plays yet, so there is nothing to rotate away from.
                // A track without a sample to put back keeps what its layer 0 held.
                TrackSampleLoader loader(liveEngine, client.offlineSampleEngine(), formatManager, conversionFolder,
                                         factorySamplesFolder);
                for (auto& sample : *samples)
                    if (sample.present)
                        recordEngineLoad(sample.track, 0, sample.path,
                                         sample.path.isEmpty()
                                             ? loader.load(sample.track, 0, sample.path)
                                             : loader.hand(sample.track, 0, sample.path, sample.read));
            }

            // Every track's table is queued ahead of any note: the factory files may be written now.
            FactorySampleInstaller::startKitPlayable();
            client.trackSamplesReloaded();
        };
    };
}

void TrackSamples::loadTrackSampleLater(int track, const juce::String& path)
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

std::optional<juce::String> TrackSamples::customKitSample(int track) const
{
    const auto i = (size_t) track;
    const int option = customKitOption[i];
    if (option == 0)
        return customKitPath[i];
    if (option >= 1 && option <= factorySamples[i].size())
        return factorySamples[i][option - 1].getFullPathName();
    if (missingFactorySample(track).isNotEmpty())
        return juce::String();
    return std::nullopt;
}

void TrackSamples::applyCustomKitSamples()
{
    for (int t = 0; t < kNumTracks; ++t)
        if (const auto path = customKitSample(t))
            loadTrackSample(t, *path);
}

void TrackSamples::auditionTrack(int track)
{
    if (! ProjectService::isTrack(track))
        return;

    const SampleGuard guard(sampleLock);
    const auto t = (size_t) track;
    const int layer = trackLayer[t];
    auto& liveEngine = client.liveSampleEngine();
    const auto event =
        makeAuditionEvent(track, layer, liveEngine.tableFrames[t][(size_t) layer], client.sampleRegion(track));

    // While the engine is stopped the string waits in its queue.
    markTrackPlaying(liveEngine, track, layer, event.seconds);
    liveEngine.queueScoreEvent(event.note.toRawUTF8());
}
} // namespace quillon
