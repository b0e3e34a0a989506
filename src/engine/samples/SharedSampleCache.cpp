#include "engine/samples/SharedSampleCache.h"

#include <map>
#include <mutex>

namespace quillon
{
namespace
{
struct Entry
{
    int channels = 0;
    int frames = 0;
    std::weak_ptr<const SampleTable::Samples> samples;
};

std::mutex cacheLock;
std::map<SharedSampleCache::FileIdentity, Entry>& entries()
{
    static std::map<SharedSampleCache::FileIdentity, Entry> map;
    return map;
}
} // namespace

std::unique_ptr<SampleTable> SharedSampleCache::find(const FileIdentity& identity)
{
    const std::lock_guard<std::mutex> guard(cacheLock);
    const auto found = entries().find(identity);
    if (found == entries().end())
        return nullptr;
    auto samples = found->second.samples.lock();
    if (samples == nullptr)
        return nullptr;

    auto table = std::make_unique<SampleTable>();
    table->channels = found->second.channels;
    table->frames = found->second.frames;
    table->sharedData = std::move(samples);
    return table;
}

void SharedSampleCache::share(const FileIdentity& identity, SampleTable& table)
{
    if (table.sharedData != nullptr)
        return;

    auto samples = std::make_shared<const SampleTable::Samples>(std::move(table.data));
    table.data = {};
    table.sharedData = samples;

    const std::lock_guard<std::mutex> guard(cacheLock);
    auto& map = entries();
    // Files no table uses any more leave the cache, so it never grows past what is loaded.
    for (auto it = map.begin(); it != map.end();)
        it = it->second.samples.expired() ? map.erase(it) : std::next(it);
    map[identity] = Entry { table.channels, table.frames, samples };
}
} // namespace quillon
