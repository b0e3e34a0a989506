#include "engine/samples/SharedSampleCache.h"

#include <map>
#include <mutex>
#include <tuple>

#include <sys/stat.h>

namespace quillon
{
namespace
{
    struct Entry
    {
        int channels = 0;
        int frames = 0;
        std::weak_ptr<const std::vector<double>> samples;
    };

    std::mutex cacheLock;
    std::map<SharedSampleCache::FileIdentity, Entry>& entries()
    {
        static std::map<SharedSampleCache::FileIdentity, Entry> map;
        return map;
    }
} // namespace

bool SharedSampleCache::FileIdentity::operator<(const FileIdentity& other) const
{
    return std::tie(path, device, inode, size, modifiedSeconds, modifiedNanoseconds, changedSeconds, changedNanoseconds)
         < std::tie(other.path, other.device, other.inode, other.size, other.modifiedSeconds, other.modifiedNanoseconds,
                    other.changedSeconds, other.changedNanoseconds);
}

std::optional<SharedSampleCache::FileIdentity> SharedSampleCache::identify(const juce::File& file)
{
    struct stat info {};
    auto path = file.getFullPathName().toStdString();
    if (::stat(path.c_str(), &info) != 0 || ! S_ISREG(info.st_mode))
        return std::nullopt;
    // The status-change time moves on every write and cannot be set back, unlike the modification time.
    return FileIdentity { std::move(path),
                          (unsigned long long) info.st_dev,
                          (unsigned long long) info.st_ino,
                          (long long) info.st_size,
                          (long long) info.st_mtim.tv_sec,
                          (long long) info.st_mtim.tv_nsec,
                          (long long) info.st_ctim.tv_sec,
                          (long long) info.st_ctim.tv_nsec };
}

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

    auto samples = std::make_shared<const std::vector<double>>(std::move(table.data));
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
