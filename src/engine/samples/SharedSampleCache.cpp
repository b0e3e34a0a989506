#include "engine/samples/SharedSampleCache.h"

#include <map>
#include <mutex>

namespace quillon
{
namespace
{
// The table's view of the values, and the values themselves only while a table holds them.
struct Entry
{
    int channels = 0;
    int frames = 0;
    SampleFormat format = SampleFormat::float32;
    const void* data = nullptr;
    std::weak_ptr<const void> storage;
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
    auto storage = found->second.storage.lock();
    if (storage == nullptr)
        return nullptr;

    auto table = std::make_unique<SampleTable>();
    table->channels = found->second.channels;
    table->frames = found->second.frames;
    table->format = found->second.format;
    table->data = found->second.data;
    table->storage = std::move(storage);
    return table;
}

void SharedSampleCache::share(const FileIdentity& identity, const SampleTable& table)
{
    if (table.storage == nullptr)
        return;

    const std::lock_guard<std::mutex> guard(cacheLock);
    auto& map = entries();
    // Files no table uses any more leave the cache, so it never grows past what is loaded.
    for (auto it = map.begin(); it != map.end();)
        it = it->second.storage.expired() ? map.erase(it) : std::next(it);
    map[identity] = Entry { table.channels, table.frames, table.format, table.data, table.storage };
}
} // namespace quillon
