/*
 * Looks up built-in samples by relative path and hands out their inflated bytes. An index of the
 * embedded resources is built on first use and not changed afterwards, so it is read without a
 * lock. The inflated blocks are tracked through weak pointers under a mutex, which lets callers
 * share a block without this code keeping it alive.
 */
#include "kits/FactorySampleBytes.h"

#include <atomic>
#include <map>
#include <mutex>

#include "kits/FactorySampleInstaller.h"
#include "model/EmbeddedResources.h"
#include "model/ResourceKeystream.h"

namespace quillon
{
namespace
{
// The list keeps the resource order, which the sorted map loses; the map serves the lookups and
// points into the embedded table.
struct Shipped
{
    juce::StringArray paths;
    std::map<juce::String, const EmbeddedResource*> resources;
};

// Never destroyed, as what is held below.
const Shipped& shipped()
{
    static const auto* all = [] {
        auto* s = new Shipped;
        const auto* resources = embeddedResources();
        for (int i = 0; i < numEmbeddedResources(); ++i)
        {
            const auto path = FactorySampleInstaller::relativePathOf(resources[i].name);
            if (path.isEmpty())
                continue;
            s->paths.add(path);
            s->resources[path] = &resources[i];
        }
        return s;
    }();
    return *all;
}

// What is inflated now, by path. Never destroyed: the background install may still hold bytes
// while the process ends.
struct Held
{
    std::mutex lock;
    std::map<juce::String, std::weak_ptr<const juce::MemoryBlock>> bytes; // guarded by lock
};

Held& held()
{
    static auto* all = new Held;
    return *all;
}

// Atomic because inflations() reads it without taking the lock.
std::atomic<int> inflated { 0 };
} // namespace

const juce::StringArray& FactorySampleBytes::relativePaths() { return shipped().paths; }

juce::String FactorySampleBytes::relativePathIn(const juce::File& folder, const juce::File& file)
{
    // The file must lie exactly two levels below the folder, as in folder/KICK/name.wav, and the
    // joined "KICK/name.wav" must be a known path.
    const auto trackFolder = file.getParentDirectory();
    if (folder == juce::File() || trackFolder.getParentDirectory() != folder)
        return {};
    const auto path = trackFolder.getFileName() + "/" + file.getFileName();
    return shipped().resources.count(path) != 0 ? path : juce::String();
}

uint64_t FactorySampleBytes::digestOf(const juce::String& relativePath)
{
    const auto& resources = shipped().resources;
    const auto found = resources.find(relativePath);
    // The digest is a 64-bit value read from the front of the resource, so data under eight bytes
    // is treated like an unknown path.
    if (found == resources.end() || found->second->size < 8)
        return 0;
    return ResourceKeystream::readSeed(found->second->data);
}

std::shared_ptr<const juce::MemoryBlock> FactorySampleBytes::of(const juce::String& relativePath)
{
    const auto& resources = shipped().resources;
    const auto found = resources.find(relativePath);
    if (found == resources.end())
        return nullptr;

    // Inflated under the lock: two instances asking at once share one inflation.
    auto& all = held();
    const std::lock_guard<std::mutex> guard(all.lock);
    auto& entry = all.bytes[relativePath];
    // Succeeds while someone still holds the block; after the last holder has gone the entry is
    // expired and the sample is inflated again.
    if (auto bytes = entry.lock())
        return bytes;

    auto bytes = std::make_shared<juce::MemoryBlock>();
    readEmbeddedResource(*bytes, found->second->data, found->second->size);
    inflated.fetch_add(1);
    // Returns before the entry is set, so an empty result is not remembered and the next call
    // tries again. The attempt has been counted by then.
    if (bytes->isEmpty())
        return nullptr;
    entry = bytes;
    return bytes;
}

int FactorySampleBytes::inflations() noexcept { return inflated.load(); }
} // namespace quillon
