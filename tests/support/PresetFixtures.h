#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

namespace quillon::test
{
// Builds Logic EXS files chunk by chunk, in either byte order.
class ExsWriter
{
public:
    struct ZoneChunk
    {
        std::string name = "Zone";
        std::uint8_t flags = 0, rootKey = 60, lowKey = 0, highKey = 127, lowVelocity = 0, highVelocity = 127;
        std::int8_t fineCents = 0, pan = 0, levelDb = 0, coarse = 0;
        std::int32_t start = 0, end = 0, group = -1, sample = 0;
    };

    explicit ExsWriter(bool bigEndian = false, std::string magic = {});

    ExsWriter& zone(const ZoneChunk& zone);
    ExsWriter& group(std::int8_t levelDb, std::uint8_t choke);
    ExsWriter& sample(const std::string& name, const std::string& folder, const std::string& file);
    // A chunk written as given: kind byte, size field and data.
    ExsWriter& chunk(std::uint8_t kindAndFlags, std::uint32_t sizeField, const std::string& data,
                     const std::string& name = "Chunk");

    const std::string& bytes() const noexcept { return content; }

private:
    void put32(std::string& to, std::size_t at, std::uint32_t value) const;

    bool bigEndian;
    std::string magic, content;
};

// gzip-compressed bytes of `text`.
std::string gzipped(const std::string& text);

// Writes `bytes` to `file`, creating its folder; false when it could not be written.
bool writeBytes(const juce::File& file, const std::string& bytes);

// The reason of the kitimport::ParseError that `read` throws, or "no error".
std::string parseFailure(const std::function<void()>& read);

// A drum-rack document around the given pad elements (each a "DrumBranchPreset").
std::string drumRackXml(const std::string& pads);
} // namespace quillon::test
