/*
 * A request travels in a circle: find marks the entry as looking and posts a job, the job looks at
 * the file, reads it if its stamp changed and leaves an Arrival in the inbox, and
 * handleAsyncUpdate moves that into the entry and tells the listeners. Jobs never touch the
 * entries, so only the inbox needs a lock. The looking flag holds each file to one job at a time
 * and keeps its entry until the arrival is taken.
 */
#include "ui/instrument/SampleSummaryCache.h"

#include "support/OutsideAudio.h"

namespace quillon
{
SampleSummaryCache::SampleSummaryCache() { inbox->owner = this; }

SampleSummaryCache::~SampleSummaryCache()
{
    {
        // Waits for a job that is just calling triggerAsyncUpdate on this object; later ones find
        // null.
        const juce::ScopedLock hold(inbox->lock);
        inbox->owner = nullptr;
    }
    // The reader looks at the exit request between pieces of a file; a read stuck longer than the
    // stop's time-out ends alone and leaves its summary in the inbox.
    reader.stop();
    // Comes last, as a job may have triggered an update before the owner was cleared.
    cancelPendingUpdate();
}

SampleSummaryCache::Arrival SampleSummaryCache::look(const juce::File& file, const Stamp& lastRead)
{
    Arrival arrival;
    arrival.path = file.getFullPathName();
    arrival.there = file.exists() && ! file.isDirectory();
    // A FIFO or device would block the read forever: only regular files are read.
    if (! arrival.there || ! sample::isRegularFile(file))
        return arrival;
    // Set for regular files only; otherwise the size stays -1, which tells the job to read
    // nothing.
    arrival.stamp = { file.getLastModificationTime().toMilliseconds(), file.getSize() };
    arrival.unchanged = arrival.stamp == lastRead;
    return arrival;
}

std::shared_ptr<const SampleSummary> SampleSummaryCache::find(const juce::File& file)
{
    const auto path = file.getFullPathName();
    auto& entry = entries[path];
    entry.lastUse = ++useClock;
    if (entry.looking)
        return entry.summary;

    entry.looking = true;
    reader.post(
        [inbox = inbox, file, lastRead = entry.stamp] {
            auto arrival = look(file, lastRead);
            if (arrival.stamp.size >= 0 && ! arrival.unchanged)
            {
                ++inbox->readsStarted;
                arrival.summary = readSampleSummary(file, [] { return juce::Thread::currentThreadShouldExit(); });
            }
            // Taken after the read, so a slow disk never makes the message thread wait for this
            // lock.
            const juce::ScopedLock hold(inbox->lock);
            inbox->arrivals.push_back(std::move(arrival));
            if (inbox->owner != nullptr)
                inbox->owner->triggerAsyncUpdate();
        },
        false);
    const auto summary = entry.summary;
    forgetOldest();
    return summary;
}

const SampleSummaryCache::Entry* SampleSummaryCache::entryFor(const juce::File& file) const
{
    const auto found = entries.find(file.getFullPathName());
    return found != entries.end() ? &found->second : nullptr;
}

std::shared_ptr<const SampleSummary> SampleSummaryCache::lastFound(const juce::File& file) const
{
    const auto* entry = entryFor(file);
    return entry != nullptr ? entry->summary : nullptr;
}

bool SampleSummaryCache::isReading(const juce::File& file) const
{
    const auto* entry = entryFor(file);
    return entry != nullptr && entry->looking;
}

std::optional<bool> SampleSummaryCache::wasThere(const juce::File& file) const
{
    const auto* entry = entryFor(file);
    return entry != nullptr ? entry->there : std::nullopt;
}

void SampleSummaryCache::forgetOldest()
{
    while ((int) entries.size() > kMaxFiles)
    {
        // Age goes by lastUse, which only find moves on; asking through lastFound or wasThere does
        // not keep an entry.
        auto oldest = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (! it->second.looking && (oldest == entries.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == entries.end())
            return; // all still being read: their arrivals must find them
        entries.erase(oldest);
    }
}

void SampleSummaryCache::handleAsyncUpdate()
{
    std::vector<Arrival> arrived;
    {
        const juce::ScopedLock hold(inbox->lock);
        // Swapped out so that the lock is free again before the listeners run.
        arrived.swap(inbox->arrivals);
    }
    for (auto& a : arrived)
    {
        const auto found = entries.find(a.path);
        // A file forgotten since is not kept.
        if (found == entries.end())
            continue;
        auto& entry = found->second;
        entry.looking = false;
        entry.there = a.there;
        if (a.unchanged)
            continue;
        // A failed read stores its stamp with a null summary, so the file is not read again until
        // it changes. A missing file resets the size to -1, so it is read when it comes back.
        entry.stamp = a.stamp;
        entry.summary = std::move(a.summary);
    }
    // Entries that find had to spare while they were looking can go now.
    forgetOldest();
    listeners.call([](Listener& l) { l.sampleSummariesArrived(); });
}
} // namespace quillon
