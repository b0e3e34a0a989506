#pragma once

#include <map>
#include <memory>
#include <vector>

#include <juce_events/juce_events.h>

#include "ui/browsers/samplebrowser/Worker.h"
#include "ui/instrument/SampleSummary.h"

namespace quillon
{
// The waveforms' summaries of sample files, shared by every view of the process (through a
// juce::SharedResourcePointer). A file is read once for each state of it on disk (its path,
// modification time and size) on a thread of its own, never on the message thread; a refresh, a
// track switch or a kit change that shows it again gets the kept summary at once. Message thread
// only, apart from its reader.
class SampleSummaryCache : private juce::AsyncUpdater
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        // Some summaries arrived: ask again for the file you show.
        virtual void sampleSummariesArrived() = 0;
    };

    SampleSummaryCache();
    ~SampleSummaryCache() override;

    // The summary of the file as it is now; null while it is being read (the listeners hear when it
    // arrives) and for a file that is no readable sample. Starts the read when this state of the
    // file has not been asked for before.
    std::shared_ptr<const SampleSummary> find(const juce::File& file);
    // True while the file as it is now is queued or being read.
    bool isReading(const juce::File& file) const;

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

    // Reads started since the cache was made; for tests and benchmarks.
    int numReadsStarted() const noexcept { return readsStarted; }

    // The files kept at most; the oldest read is forgotten first.
    static constexpr int kMaxFiles = 32;

private:
    struct Stamp
    {
        juce::int64 modified = 0, size = -1;
        bool operator==(const Stamp& o) const noexcept { return modified == o.modified && size == o.size; }
    };
    struct Entry
    {
        Stamp stamp;
        std::shared_ptr<const SampleSummary> summary;
        bool reading = true;
        juce::uint64 lastUse = 0;
    };
    struct Arrival
    {
        juce::String path;
        Stamp stamp;
        std::shared_ptr<const SampleSummary> summary;
    };

    // Where the reader leaves what it read. Shared with its jobs: a job stuck in a stalled read may
    // outlive the cache, and then finds no owner to tell.
    struct Inbox
    {
        juce::CriticalSection lock;
        std::vector<Arrival> arrivals;          // guarded by lock
        SampleSummaryCache* owner = nullptr;    // guarded by lock; null once the cache goes
    };

    static Stamp stampOf(const juce::File& file);
    void forgetOldest();
    void handleAsyncUpdate() override;

    std::map<juce::String, Entry> entries;
    juce::uint64 useClock = 0;
    int readsStarted = 0;
    juce::ListenerList<Listener> listeners;
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    samplebrowser::Worker reader { "com.ostrel.korvanta.waveformreader" };
};
} // namespace quillon
