#include "model/EmbeddedResources.h"

#include "model/ResourceKeystream.h"

#include <algorithm>
#include <cstdint>

namespace quillon
{
namespace detail
{
// Written by the build's sealing tool.
extern const EmbeddedResource sealedResourceTable[];
extern const int sealedResourceCount;
} // namespace detail

const EmbeddedResource* embeddedResources() noexcept { return detail::sealedResourceTable; }
int numEmbeddedResources() noexcept { return detail::sealedResourceCount; }

const EmbeddedResource* findEmbeddedResource(const juce::String& name) noexcept
{
    for (int i = 0; i < detail::sealedResourceCount; ++i)
        if (name == detail::sealedResourceTable[i].name)
            return &detail::sealedResourceTable[i];
    return nullptr;
}

void readEmbeddedResource(juce::MemoryBlock& out, const void* data, int size)
{
    constexpr int seedSize = 8, skippedSize = 4, pieceSize = 8192;
    // Deflate cannot shrink data by more than this.
    constexpr size_t maxInflateRatio = 1032;

    out.reset();
    if (data == nullptr || size < seedSize + skippedSize)
        return;

    const auto* bytes = static_cast<const uint8_t*>(data);
    juce::MemoryBlock payload(bytes + seedSize, (size_t) (size - seedSize));
    ResourceKeystream(ResourceKeystream::readSeed(bytes))
        .apply(static_cast<uint8_t*>(payload.getData()), payload.getSize());

    juce::MemoryInputStream compressed(static_cast<const char*>(payload.getData()) + skippedSize,
                                       payload.getSize() - skippedSize, false);
    juce::GZIPDecompressorInputStream inflater(&compressed, false, juce::GZIPDecompressorInputStream::zlibFormat);

    // The skipped bytes hold the plain size: inflated straight into a block of that size, the
    // bytes are not copied again and again as it grows. A damaged size no stream of this length
    // could inflate to is not believed, and the block grows piece by piece instead.
    const auto* plainSize = static_cast<const uint8_t*>(payload.getData());
    const auto expected =
        (size_t) plainSize[0] | (size_t) plainSize[1] << 8 | (size_t) plainSize[2] << 16 | (size_t) plainSize[3] << 24;
    if (expected <= maxInflateRatio * (size_t) size)
        out.setSize(expected);

    size_t used = 0;
    juce::HeapBlock<char> piece(pieceSize);
    for (;;)
    {
        if (used < out.getSize())
        {
            const int n = inflater.read(static_cast<char*>(out.getData()) + used,
                                        (int) std::min((size_t) pieceSize, out.getSize() - used));
            if (n <= 0)
                break;
            used += (size_t) n;
            continue;
        }
        const int n = inflater.read(piece.get(), pieceSize);
        if (n <= 0)
            break;
        out.append(piece.get(), (size_t) n);
        used = out.getSize();
    }
    // A stream that ends early keeps what it gave.
    out.setSize(used);
}

juce::MemoryBlock readEmbeddedResource(const juce::String& name)
{
    juce::MemoryBlock out;
    if (const auto* r = findEmbeddedResource(name))
        readEmbeddedResource(out, r->data, r->size);
    return out;
}
} // namespace quillon
