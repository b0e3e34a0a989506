#include "model/EmbeddedResources.h"

#include "model/ResourceKeystream.h"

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

const EmbeddedResource* findEmbeddedResource (const juce::String& name) noexcept
{
    for (int i = 0; i < detail::sealedResourceCount; ++i)
        if (name == detail::sealedResourceTable[i].name)
            return &detail::sealedResourceTable[i];
    return nullptr;
}

void readEmbeddedResource (juce::MemoryBlock& out, const void* data, int size)
{
    constexpr int seedSize = 8, skippedSize = 4, pieceSize = 8192;

    out.reset();
    if (data == nullptr || size < seedSize + skippedSize)
        return;

    const auto* bytes = static_cast<const uint8_t*> (data);
    juce::MemoryBlock payload (bytes + seedSize, (size_t) (size - seedSize));
    ResourceKeystream (ResourceKeystream::readSeed (bytes)).apply (static_cast<uint8_t*> (payload.getData()),
                                                                   payload.getSize());

    juce::MemoryInputStream compressed (static_cast<const char*> (payload.getData()) + skippedSize,
                                        payload.getSize() - skippedSize, false);
    juce::GZIPDecompressorInputStream inflater (&compressed, false,
                                                juce::GZIPDecompressorInputStream::zlibFormat);

    juce::HeapBlock<char> piece (pieceSize);
    for (;;)
    {
        const int n = inflater.read (piece.get(), pieceSize);
        if (n <= 0)
            break;
        out.append (piece.get(), (size_t) n);
    }
}

juce::MemoryBlock readEmbeddedResource (const juce::String& name)
{
    juce::MemoryBlock out;
    if (const auto* r = findEmbeddedResource (name))
        readEmbeddedResource (out, r->data, r->size);
    return out;
}
} // namespace quillon
