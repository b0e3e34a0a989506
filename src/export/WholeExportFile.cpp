/*
 * Checks an exported file by walking its chunk headers and comparing the sizes they state with the
 * length on disk. The file extension picks the WAV or the MIDI walk, and both use the same header
 * reader with opposite byte orders. Sample data and note data are not looked at.
 */
#include "export/WholeExportFile.h"

#include <cstring>

namespace quillon
{
namespace
{
constexpr int kMaxChunks = 1024;

// A successful call leaves the stream just behind the 8 header bytes, and both callers read on
// from there.
bool chunkHeaderAt(juce::FileInputStream& in, juce::int64 position, char (&id)[4], juce::uint32& size, bool bigEndian)
{
    if (! in.setPosition(position) || in.read(id, 4) != 4)
        return false;
    unsigned char bytes[4];
    if (in.read(bytes, 4) != 4)
        return false;
    size = bigEndian ? juce::ByteOrder::bigEndianInt(bytes) : juce::ByteOrder::littleEndianInt(bytes);
    return true;
}

bool isWholeWav(juce::FileInputStream& in, juce::int64 length)
{
    char id[4];
    juce::uint32 riffSize = 0;
    // The RIFF size leaves out its own 8 header bytes: a 1044-byte file states 1036.
    if (! chunkHeaderAt(in, 0, id, riffSize, false) || std::memcmp(id, "RIFF", 4) != 0
        || (juce::int64) riffSize + 8 != length)
        return false;
    char format[4];
    if (in.read(format, 4) != 4 || std::memcmp(format, "WAVE", 4) != 0)
        return false;

    juce::int64 position = 12;
    for (int n = 0; n < kMaxChunks && position + 8 <= length; ++n)
    {
        juce::uint32 size = 0;
        if (! chunkHeaderAt(in, position, id, size, false))
            return false;
        const auto end = position + 8 + (juce::int64) size;
        if (end > length)
            return false;
        if (std::memcmp(id, "data", 4) == 0)
            return true;
        // RIFF chunks are padded to an even length, so a chunk of 5 bytes moves the position on by
        // 14.
        position = end + (size & 1);
    }
    return false;
}

bool isWholeMidi(juce::FileInputStream& in, juce::int64 length)
{
    char id[4];
    juce::uint32 headerSize = 0;
    unsigned char header[6];
    if (! chunkHeaderAt(in, 0, id, headerSize, true) || std::memcmp(id, "MThd", 4) != 0 || headerSize < 6
        || in.read(header, 6) != 6)
        return false;
    // The header says how many tracks follow.
    const int tracks = (header[2] << 8) | header[3];

    juce::int64 position = 8 + (juce::int64) headerSize;
    int found = 0;
    for (int n = 0; n < kMaxChunks && position < length; ++n)
    {
        juce::uint32 size = 0;
        if (! chunkHeaderAt(in, position, id, size, true))
            return false;
        if (std::memcmp(id, "MTrk", 4) == 0)
            ++found;
        position += 8 + (juce::int64) size;
    }
    // A last chunk that states more than the file holds pushes the position past the length and
    // fails here. Chunks of other kinds are stepped over without being counted.
    return position == length && found == tracks;
}
} // namespace

bool isWholeExportFile(const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    juce::FileInputStream in(file);
    if (! in.openedOk())
        return false;
    const auto length = in.getTotalLength();
    if (file.hasFileExtension("wav"))
        return isWholeWav(in, length);
    if (file.hasFileExtension("mid"))
        return isWholeMidi(in, length);
    return false;
}
} // namespace quillon
