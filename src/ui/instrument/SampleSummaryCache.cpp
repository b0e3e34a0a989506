#include "ui/instrument/SampleSummaryCache.h"

namespace quillon
{
SampleSummaryCache::SampleSummaryCache() { inbox->owner = this; }

SampleSummaryCache::~SampleSummaryCache()
{
    {
        const juce::ScopedLock hold(inbox->lock);
        inbox->owner = nullptr;
    }
    // The reader looks at the exit request between pieces of a file; a read stuck longer than the
    // stop's time-out ends alone and leaves its summary in the inbox.
    reader.stop();
    cancelPendingUpdate();
}

SampleSummaryCache::Stamp SampleSummaryCache::stampOf(const juce::File& file)
{
    return { file.getLastModificationTime().toMilliseconds(), file.getSize() };
}

std::shared_ptr<const SampleSummary> SampleSummaryCache::find(const juce::File& file)
{
    const auto path = file.getFullPathName();
    const auto stamp = stampOf(file);
    auto& entry = entries[path];
    entry.lastUse = ++useClock;
    if (entry.stamp == stamp)
        return entry.summary;

    entry = { stamp, nullptr, true, useClock };
    ++readsStarted;
    reader.post(
        [inbox = inbox, file, path, stamp] {
            auto summary = readSampleSummary(file, [] { return juce::Thread::currentThreadShouldExit(); });
            const juce::ScopedLock hold(inbox->lock);
            inbox->arrivals.push_back({ path, stamp, std::move(summary) });
            if (inbox->owner != nullptr)
                inbox->owner->triggerAsyncUpdate();
        },
        false);
    forgetOldest();
    return nullptr;
}

bool SampleSummaryCache::isReading(const juce::File& file) const
{
    const auto found = entries.find(file.getFullPathName());
    return found != entries.end() && found->second.reading && found->second.stamp == stampOf(file);
}

void SampleSummaryCache::forgetOldest()
{
    while ((int) entries.size() > kMaxFiles)
    {
        auto oldest = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (! it->second.reading && (oldest == entries.end() || it->second.lastUse < oldest->second.lastUse))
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
        arrived.swap(inbox->arrivals);
    }
    for (auto& a : arrived)
    {
        const auto found = entries.find(a.path);
        // A read of an older state of the file, or of one forgotten since, is dropped.
        if (found == entries.end() || ! (found->second.stamp == a.stamp))
            continue;
        found->second.summary = std::move(a.summary);
        found->second.reading = false;
    }
    forgetOldest();
    listeners.call([](Listener& l) { l.sampleSummariesArrived(); });
}
} // namespace quillon
