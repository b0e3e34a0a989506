/*
 * Reads an EXS file as a row of chunks, each an 84-byte header followed by its data, and turns the
 * zone chunks into zones. A first pass sorts the chunks into zones, groups and samples; a second
 * builds the zones, because a zone refers to its group and sample by position in those lists,
 * which are complete only at the end of the file. The chunks point into the file's bytes, so those
 * must stay in place through both passes. resolvePath works on text alone and also serves the
 * sample paths found here.
 */
#include "kits/import/ExsReader.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "kits/import/CancelCheck.h"
#include "kits/import/ParseError.h"
#include "kits/import/PresetBytes.h"

namespace quillon::kitimport
{
namespace
{
constexpr std::size_t headerSize = 84;
// The furthest field makeZone reads is the four bytes at 92, hence 96.
constexpr std::size_t minZoneData = 96;
// The furthest group byte makeZone reads is at 4.
constexpr std::size_t minGroupData = 5;

// The data is not owned: it points into the file's bytes. The size is what the file really holds,
// which may be less than the header claims.
struct Chunk
{
    juce::String name;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// A view of the file's bytes, which must outlive it. The number readers check no bounds; callers
// make sure that four bytes are there.
class ExsBytes
{
public:
    ExsBytes(const std::string& bytesIn, bool bigEndianIn)
        : bytes(reinterpret_cast<const unsigned char*>(bytesIn.data())), size(bytesIn.size()), bigEndian(bigEndianIn)
    {
    }

    // Built byte by byte, so neither alignment nor the machine's own byte order matters: 00 00 01
    // 00 is 256 in big-endian and 65536 in little-endian.
    std::uint32_t u32(const unsigned char* p) const
    {
        return bigEndian
                   ? (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3]
                   : (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }

    std::int32_t s32(const unsigned char* p) const { return static_cast<std::int32_t>(u32(p)); }

    const unsigned char* bytes;
    std::size_t size;
    bool bigEndian;
};

// Reads a byte as signed: 0xF4 is -12.
std::int8_t s8(unsigned char byte) { return static_cast<std::int8_t>(byte); }

// Bytes up to the first zero, at most `limit`, never past `available`.
juce::String zeroEndedText(const unsigned char* p, std::size_t available, std::size_t limit)
{
    const auto span = std::min(available, limit);
    const auto* end = static_cast<const unsigned char*>(std::memchr(p, 0, span));
    const auto length = end != nullptr ? static_cast<std::size_t>(end - p) : span;
    return textFromBytes(reinterpret_cast<const char*>(p), length);
}

juce::String textAt(const Chunk& chunk, std::size_t offset, std::size_t limit)
{
    // At least one byte must lie at the offset; this also keeps the subtraction below from
    // wrapping.
    if (chunk.size < offset + 1)
        return {};
    return zeroEndedText(chunk.data + offset, chunk.size - offset, limit);
}

// Zone chunks shorter than minZoneData never get here, so the fixed offsets into the zone's data
// need no checks. Groups and samples may be of any size and are checked before use.
Zone makeZone(const ExsBytes& exs, const Chunk& zoneChunk, const std::vector<Chunk>& groups,
              const std::vector<Chunk>& samples)
{
    const auto* d = zoneChunk.data;
    const auto flags = d[0];

    Zone zone;
    zone.name = zoneChunk.name;
    zone.rootKey = d[1];
    zone.keyLow = d[6];
    zone.keyHigh = d[7];
    // Without this flag the velocity bytes are ignored and the zone keeps its default range.
    if ((flags & 0x08) != 0)
    {
        zone.velocityLow = d[9];
        zone.velocityHigh = d[10];
    }
    // Semitones plus hundredths: -1 and 50 give -0.5.
    zone.pitchSemitones = s8(d[80]) + s8(d[2]) / 100.0;
    // A signed byte reaches from -1.28 to 1.27 here, hence the clamp.
    zone.pan = juce::jlimit(-1.0, 1.0, s8(d[3]) / 100.0);
    zone.volumeDb = s8(d[4]);
    zone.keyTrack = (flags & 0x02) != 0 ? 0.0 : 1.0;
    zone.reverse = (flags & 0x04) != 0;
    zone.startFrame = exs.s32(d + 12);
    const auto end = exs.s32(d + 16);
    zone.endFrame = end > 0 ? end : -1;

    // A group index out of range, or a group too short, leaves the zone with its own volume and
    // default choke group.
    const auto groupIndex = exs.s32(d + 88);
    if (groupIndex >= 0 && static_cast<std::size_t>(groupIndex) < groups.size()
        && groups[static_cast<std::size_t>(groupIndex)].size >= minGroupData)
    {
        const auto& group = groups[static_cast<std::size_t>(groupIndex)];
        // Decibels add up: a zone at -6 in a group at -3 plays at -9.
        zone.volumeDb += s8(group.data[0]);
        zone.chokeGroup = group.data[4];
    }

    const auto sampleIndex = exs.s32(d + 92);
    // The zone is still returned, marked unplayable and without a file name, so the caller gets
    // one for each zone chunk kept.
    if (sampleIndex < 0 || static_cast<std::size_t>(sampleIndex) >= samples.size())
    {
        zone.unplayable = true;
        return zone;
    }

    const auto& sample = samples[static_cast<std::size_t>(sampleIndex)];
    const auto folder = textAt(sample, 80, 256);
    auto file = textAt(sample, 336, 256);
    // A sample chunk too short to hold a file name also ends up here and uses the name from its
    // header.
    if (file.isEmpty())
        file = sample.name;
    zone.fileName = file;
    zone.samplePath = folder.isNotEmpty() ? folder + "/" + file : file;
    // samplePath keeps the text as written; only a folder starting at the root also gives a
    // normalised absolute path.
    if (folder.startsWithChar('/'))
        zone.absolutePath = resolvePath(folder, file);
    return zone;
}
} // namespace

void readExsZones(const juce::File& preset, std::vector<Zone>& zones, const std::function<bool()>& shouldCancel)
{
    CancelCheck cancel(shouldCancel, 256);
    const auto bytes = readPresetBytes(preset);
    if (bytes.size() < headerSize)
        throw ParseError("too short");

    // The first header's mark settles the byte order for the whole file, and each later header
    // must repeat it.
    const auto magic = bytes.substr(16, 4);
    bool bigEndian = false;
    if (magic == "TBOS" || magic == "JBOS")
        bigEndian = false;
    else if (magic == "SOBT" || magic == "SOBJ")
        bigEndian = true;
    else
        throw ParseError("not an EXS file");

    const ExsBytes exs(bytes, bigEndian);
    std::vector<Chunk> zoneChunks, groups, samples;

    // 64-bit offsets: a size field near 4 GB steps past the end instead of wrapping back into the file.
    for (std::uint64_t offset = 0; offset + headerSize <= exs.size;)
    {
        cancel.step();
        const auto* header = exs.bytes + offset;
        // A wrong size field lands the walk in the middle of some data; the missing mark reveals
        // it before that data is read as a header.
        if (std::memcmp(header + 16, magic.data(), 4) != 0)
            throw ParseError("lost the chunk grid");

        const auto kindAndFlags = header[3];
        auto dataSize = static_cast<std::uint64_t>(exs.u32(header + 4));
        // With the top bit of the kind byte set, bit 15 does not count towards the size: 0x8060
        // becomes 0x60.
        if ((kindAndFlags & 0x80) != 0)
            dataSize &= ~std::uint64_t(0x8000);

        const auto dataStart = offset + headerSize;
        // The name fills the header's last 64 bytes, 20 to 83. The data is cut at the end of the
        // file: 1000 bytes claimed with 300 left gives 300. The loop condition keeps dataStart
        // within the file, so the subtraction cannot wrap.
        Chunk chunk { zeroEndedText(header + 20, 64, 64), exs.bytes + dataStart,
                      static_cast<std::size_t>(std::min<std::uint64_t>(dataSize, exs.size - dataStart)) };

        switch (kindAndFlags & 0x0f)
        {
            case 1:
                // Zone chunks too short to read are skipped. Short groups and samples are kept,
                // since dropping one would shift the positions by which zones refer to those after
                // it.
                if (chunk.size >= minZoneData)
                {
                    zoneChunks.push_back(std::move(chunk));
                    if (zoneChunks.size() > maxZones)
                        throw ParseError("too many zones");
                }
                break;
            case 2: groups.push_back(std::move(chunk)); break;
            case 3: samples.push_back(std::move(chunk)); break;
            default: break;
        }
        // Uses the claimed size, not the cut one, so a chunk reaching past the end finishes the
        // loop. A rest shorter than a header is ignored.
        offset = dataStart + dataSize;
    }

    for (const auto& chunk : zoneChunks)
    {
        cancel.step();
        zones.push_back(makeZone(exs, chunk, groups, samples));
    }
    checkZoneCount(zones);
}

// Keeps the position of each part instead of copying it: "/a/b" with "../c/./d" gives "/a/c/d". A
// ".." with nothing before it is dropped, and a result with any parts starts with a slash even
// when the base did not.
juce::String resolvePath(const juce::String& base, const juce::String& path)
{
    // On bytes, once over: a preset may hold a path of megabytes.
    const auto joined = (path.startsWithChar('/') ? path : base + "/" + path).toStdString();
    std::vector<std::pair<std::size_t, std::size_t>> kept; // start and length of each part kept
    for (std::size_t start = 0; start <= joined.size();)
    {
        auto end = joined.find('/', start);
        if (end == std::string::npos)
            end = joined.size();
        const auto length = end - start;
        if (length == 2 && joined.compare(start, 2, "..") == 0)
        {
            if (! kept.empty())
                kept.pop_back();
        }
        else if (length > 0 && ! (length == 1 && joined[start] == '.'))
            kept.emplace_back(start, length);
        start = end + 1;
    }

    std::string result;
    result.reserve(joined.size() + 1);
    for (const auto& [start, length] : kept)
        result.append(1, '/').append(joined, start, length);
    return juce::String::fromUTF8(result.data(), static_cast<int>(result.size()));
}
} // namespace quillon::kitimport
