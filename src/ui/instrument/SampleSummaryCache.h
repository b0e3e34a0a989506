#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <juce_events/juce_events.h>

#include "ui/browsers/samplebrowser/Worker.h"
#include "ui/instrument/SampleSummary.h"

namespace quillon
{
// The waveforms' summaries of sample files, shared by every view of the process (through a
// juce::SharedResourcePointer). Every look at a file on disk (whether it is there, its modification
// time and size) and every read is made on a thread of its own, never on the message thread, which
// may be inside a timer: a stalled disk stalls only the reader. A file is read once for each state of
// it on disk (its path, modification time and size); a refresh, a track switch or a kit change that
// shows it again gets the kept summary at once. Message thread only, apart from its reader.
class SampleSummaryCache : private juce::AsyncUpdater
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        // Some looks or reads came back: ask again for the file you show.
        virtual void sampleSummariesArrived() = 0;
    };

    SampleSummaryCache();
    ~SampleSummaryCache() override;

    // The summary of the file as last looked at, and a new look at it unless one is on its way: a
    // file changed since its read is read again, and the listeners hear when the look comes back.
    // Null before the first look has come back and for a file that is no readable sample.
    std::shared_ptr<const SampleSummary> find(const juce::File& file);
    // The summary of the file as last looked at, without a new look.
    std::shared_ptr<const SampleSummary> lastFound(const juce::File& file) const;
    // True while a look at the file (and its read) is queued or under way.
    bool isReading(const juce::File& file) const;
    // What the last look found at the file's path: true for anything but a folder, false for
    // nothing or a folder; no answer before the first look has come back.
    std::optional<bool> wasThere(const juce::File& file) const;

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

    // Reads started since the cache was made; for tests and benchmarks.
    int numReadsStarted() const noexcept { return inbox->readsStarted.load(); }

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
        Stamp stamp; // of the file the summary was read from
        std::shared_ptr<const SampleSummary> summary;
        bool looking = false;
        std::optional<bool> there;
        juce::uint64 lastUse = 0;
    };
    struct Arrival
    {
        juce::String path;
        bool there = false;
        bool unchanged = false; // the file is as it was when last read: the summary stands
        Stamp stamp;
        std::shared_ptr<const SampleSummary> summary;
    };

    // Where the reader leaves what it read. Shared with its jobs: a job stuck in a stalled read may
    // outlive the cache, and then finds no owner to tell.
    struct Inbox
    {
        juce::CriticalSection lock;
        std::vector<Arrival> arrivals; // guarded by lock
        SampleSummaryCache* owner = nullptr; // guarded by lock; null once the cache goes
        std::atomic<int> readsStarted { 0 };
    };

    // The reader's look at the file, and its read when the file changed since `lastRead`.
    static Arrival look(const juce::File& file, const Stamp& lastRead);
    const Entry* entryFor(const juce::File& file) const;
    void forgetOldest();
    void handleAsyncUpdate() override;

    std::map<juce::String, Entry> entries;
    juce::uint64 useClock = 0;
    juce::ListenerList<Listener> listeners;
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    samplebrowser::Worker reader { "com.ostrel.korvanta.waveformreader" };
};
} // namespace quillon
