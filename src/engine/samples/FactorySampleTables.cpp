#include "engine/samples/FactorySampleTables.h"

#include <cstdint>
#include <cstring>

#include "engine/samples/SampleConversion.h"
#include "kits/FactorySampleBytes.h"
#include "support/OutsideAudio.h"

namespace quillon::factorytables
{
namespace
{
uint32_t little32(const uint8_t* p) noexcept
{
    return (uint32_t) p[0] | (uint32_t) p[1] << 8 | (uint32_t) p[2] << 16 | (uint32_t) p[3] << 24;
}
uint16_t little16(const uint8_t* p) noexcept { return (uint16_t) (p[0] | p[1] << 8); }
} // namespace

std::unique_ptr<SampleTable> viewWav(const std::shared_ptr<const juce::MemoryBlock>& bytes)
{
    // The values are read in place, as the machine's own 16-bit numbers.
    if (bytes == nullptr || juce::ByteOrder::isBigEndian())
        return nullptr;
    const auto* start = static_cast<const uint8_t*>(bytes->getData());
    const auto size = bytes->getSize();
    if (size < 12 || std::memcmp(start, "RIFF", 4) != 0 || std::memcmp(start + 8, "WAVE", 4) != 0)
        return nullptr;

    bool formatRight = false, formatSeen = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= size;)
    {
        const auto* chunk = start + at;
        const size_t length = little32(chunk + 4);
        const size_t room = size - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16 && length <= room)
        {
            formatSeen = true;
            const auto* f = chunk + 8;
            formatRight = little16(f) == 1 && little16(f + 2) == 2
                          && little32(f + 4) == (uint32_t) sampleconversion::engineRate && little16(f + 12) == 4
                          && little16(f + 14) == 16;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // A data chunk cut short by the file's end holds what is there, as a reader takes it.
            data = chunk + 8;
            dataSize = std::min(length, room);
            break;
        }
        // Chunks sit on even offsets.
        at += 8 + length + (length & 1);
    }
    const auto frames = dataSize / 4;
    if (! formatSeen || ! formatRight || data == nullptr || frames < 1 || frames > (size_t) sample::kMaxWholeFileFrames
        || reinterpret_cast<uintptr_t>(data) % alignof(int16_t) != 0)
        return nullptr;

    auto table = std::make_unique<SampleTable>();
    table->channels = 2;
    table->frames = (int) frames;
    table->format = SampleFormat::int16;
    table->data = data;
    // Shares the bytes: the table keeps the whole file's bytes alive, and copies nothing.
    table->storage = std::shared_ptr<const void>(bytes, data);
    return table;
}

std::unique_ptr<SampleTable> find(const juce::File& factoryFolder, const juce::File& file)
{
    const auto path = FactorySampleBytes::relativePathIn(factoryFolder, file);
    return path.isEmpty() ? nullptr : viewWav(FactorySampleBytes::of(path));
}
} // namespace quillon::factorytables
