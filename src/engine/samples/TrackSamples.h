#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>

#include "engine/csound/EngineStarter.h"
#include "engine/samples/MissingFactorySample.h"
#include "engine/samples/TrackRegion.h"
#include "engine/samples/TrackSampleLoader.h"
#include "model/RecursivePriorityMutex.h"
#include "model/Sizes.h"
#include "support/DetachedTasks.h"
#include "support/OwnerLink.h"

class Csound;

namespace quillon
{
// The tracks' samples: which file each track plays, the layer rotation that puts a new file on a
// track while notes of the old one still sound, the loads that wait for a layer or a full queue,
// and the reading half of an engine start's reload. Any thread; sampleLock serialises loads.
class TrackSamples
{
public:
    // What the samples need of the instance that owns them: its two engines, and word that an engine
    // start has put every track's sample back.
    class Client
    {
    public:
        virtual ~Client() = default;
        virtual Csound& liveSampleEngine() = 0;
        virtual Csound& offlineSampleEngine() = 0;
        // Called by the reload's hand-over once the samples are back, outside sampleLock.
        virtual void trackSamplesReloaded() = 0;
        // The track's region as the project last set it: the audition plays it.
        virtual const TrackRegion& sampleRegion(int track) const = 0;
    };

    // The references are the owner's: kept, never used before the owner is built. Reads made apart
    // start through `tasks`, run `readGate` first (when set) and convert into the folder
    // `sharedConversionFolder` holds as they start.
    TrackSamples(Client& client, juce::AudioFormatManager& formatManager, const juce::File& conversionFolder,
                 const std::shared_ptr<const juce::File>& sharedConversionFolder, DetachedTasks& tasks,
                 const std::function<void()>& readGate);
    // Cuts the retried reads still running off from this object.
    ~TrackSamples();

    // The kit's view of the tracks (0..11). A kit option 0 plays the track's own file, n plays
    // factory sample n; the track's own file is kept while a factory sample plays.
    int kitOption(int track) const { return customKitOption[(size_t) track]; }
    void setKitOption(int track, int option) { customKitOption[(size_t) track] = option; }
    juce::String kitPath(int track) const { return customKitPath[(size_t) track]; }
    void setKitPath(int track, const juce::String& path) { customKitPath[(size_t) track] = path; }
    const juce::Array<juce::File>& factorySampleList(int track) const { return factorySamples[(size_t) track]; }
    // Plays the file (absolute; empty silences the track) on the track.
    void loadKitSample(int track, const juce::String& path) { loadTrackSample(track, path); }

    // Each track's factory sample list (factorySamplesOfTrack): the files of its factory folder and
    // the samples the program ships, which play from memory before they are written out. Reads
    // only the folders' listings.
    void readFactorySampleLists();

    // Puts the file on the track through a free layer, so notes still sounding from the current
    // one are not cut. When no layer is free or the engine's queue is full the load waits as the
    // track's pending load, and the timer retries it. An unusable file silences the track.
    void loadTrackSample(int track, const juce::String& path);
    // As loadTrackSample, but the file is read on a worker: it becomes the track's pending load,
    // which the timer starts reading and hands to the engine once read (an empty path empties the
    // track at once: there is nothing to read).
    void loadTrackSampleLater(int track, const juce::String& path);
    // Fills one layer's table; false only when the engine's queue was full.
    bool _loadSampleIntoEngine(int track, int layer, const juce::String& path);
    // The timer's retry of loads that had to wait. The timer touches no file: a retried load is
    // read on a worker, and a later tick hands what it read to the engine.
    void retryPendingSampleLoads();
    // Every track's sample by its custom-kit option (0 = its own file, n = factory sample n); a
    // track whose factory sample is missing falls silent.
    void applyCustomKitSamples();
    // The sample applyCustomKitSamples() gives the track; nothing when it leaves the track as it is.
    std::optional<juce::String> customKitSample(int track) const;
    // Plays the track's current sample once, over its region.
    void auditionTrack(int track);

    // An engine start's reload: the samples to put back are chosen here, read by the returned call
    // (which may outlive this object), and handed to the engine by the call that one returns.
    EngineStarter::Client::SampleRead collectTrackSamples();

    // Per-track sample state. A kit option 0 plays customKitPath, n plays factory sample n.
    const juce::File factorySamplesFolder;
    std::array<int, kNumTracks> customKitOption;
    std::array<juce::String, kNumTracks> customKitPath;
    // Read while a track's option is kMissingFactoryOption; any other option leaves it stale.
    std::array<MissingFactorySample, kNumTracks> missingFactorySamples;
    // The file name of the track's missing factory sample while it is marked missing, else empty.
    juce::String missingFactorySample(int track) const
    {
        const auto t = (size_t) track;
        return customKitOption[t] == kMissingFactoryOption ? missingFactorySamples[t].fileName : juce::String();
    }
    // The layer a track's newest sample is in: the sample loads write it (the message thread, an
    // engine start's thread), the audio thread reads it once the layer's table is ready.
    std::array<std::atomic<int>, kNumTracks> trackLayer {};
    // The count of queued score strings that must have reached the engine before the sequencer
    // may play a track's newest layer: its table statement waits in the score queue, and a note
    // started on the layer before it would read the table while the statement replaces it.
    std::array<std::atomic<uint64_t>, kNumTracks> trackLayerReadyAt {};
    std::array<juce::Array<juce::File>, kNumTracks> factorySamples;
    std::array<int, kNumTracks> factorySampleCount {};
    std::array<std::array<juce::String, kNumSampleLayers>, kNumTracks> layerPaths;
    RecursivePriorityMutex layerPathLock; // guards layerPaths; taken after sampleLock

    // A track's sample load that has to wait; the timer retries it.
    RecursivePriorityMutex sampleLock;
    std::array<std::optional<juce::String>, kNumTracks> pendingSamples;

private:
    // Retried loads: whether a worker reads the track's file (message thread), and what the
    // workers read, waiting for the timer.
    struct RetriedRead
    {
        int track;
        juce::String path;
        TrackSampleLoader::Read read;
    };

    // Queues a load's outcome's bookkeeping (when the layer is ready, its path); false when the
    // engine's queue was full.
    bool recordEngineLoad(int track, int layer, const juce::String& path, TrackSampleLoader::Outcome outcome);
    // The track plays `layer` from now on; `left` is the layer it played.
    void switchToLoadedLayer(int track, int layer, int left);
    void startRetriedRead(int track, const juce::String& path);
    void handRetriedRead(RetriedRead& done);

    Client& client;
    juce::AudioFormatManager& formatManager;
    const juce::File& conversionFolder;
    const std::shared_ptr<const juce::File>& sharedConversionFolder;
    DetachedTasks& readTasks;
    const std::function<void()>& sampleReadGate;

    std::array<bool, kNumTracks> retryReading {};
    std::mutex retriedReadsLock;
    std::vector<RetriedRead> retriedReads; // guarded by retriedReadsLock
    // How a retried read still running reaches this object.
    OwnerLink<TrackSamples> readLink { *this };

    JUCE_DECLARE_NON_COPYABLE(TrackSamples)
};
} // namespace quillon
