#include "support/AiffChunks.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace quillon::sample
{
namespace
{
bool isId(const char (&id)[4], const char* name) noexcept { return std::memcmp(id, name, 4) == 0; }

bool readId(juce::InputStream& in, char (&id)[4]) { return in.read(id, 4) == 4; }

// A comment: time stamp, marker id, then a counted text padded to even length.
bool commentsFit(juce::InputStream& in, juce::int64 end)
{
    const auto count = (juce::uint16) in.readShortBigEndian();
    for (int i = 0; i < count; ++i)
    {
        if (in.getPosition() + 8 > end)
            return false;
        in.skipNextBytes(6);
        const auto length = (juce::int64)(juce::uint16) in.readShortBigEndian();
        const auto next = in.getPosition() + length + (length & 1);
        if (next > end || ! in.setPosition(next))
            return false;
    }
    return true;
}

// A marker: id, position, then a Pascal string whose length byte and text together are even.
bool markersFit(juce::InputStream& in, juce::int64 end)
{
    const auto count = (juce::uint16) in.readShortBigEndian();
    for (int i = 0; i < count; ++i)
    {
        if (in.getPosition() + 7 > end)
            return false;
        in.skipNextBytes(6);
        const auto length = (juce::int64)(juce::uint8) in.readByte();
        const auto next = in.getPosition() + length + ((length & 1) == 0 ? 1 : 0);
        if (next > end || ! in.setPosition(next))
            return false;
    }
    return true;
}

// Category tags sit 50 bytes apart, or 118 after a genre, behind a 4-byte header; JUCE's reader
// steps through them so and reads three bytes of each, so none may start within two bytes of the
// chunk's end.
bool categoryFits(juce::InputStream& in, juce::int64 length)
{
    static const char* const genres[] = { "Rock/Blues",   "Electronic/Dance",  "Jazz",       "Urban",
                                          "World/Ethnic", "Cinematic/New Age", "Orchestral", "Country/Folk",
                                          "Experimental", "Other Genre" };
    if (length < 4)
        return false;
    const auto size = (size_t) length - 4;
    juce::MemoryBlock data;
    in.skipNextBytes(4);
    if (in.readIntoMemoryBlock(data, (ssize_t) size) != size)
        return false;
    const auto* bytes = static_cast<const char*>(data.getData());
    const auto isTag = [bytes](size_t at) {
        return juce::CharacterFunctions::isLetterOrDigit(bytes[at])
               && juce::CharacterFunctions::isUpperCase((juce::juce_wchar) bytes[at])
               && juce::CharacterFunctions::isLetterOrDigit(bytes[at + 1])
               && juce::CharacterFunctions::isLowerCase((juce::juce_wchar) bytes[at + 1])
               && juce::CharacterFunctions::isLetterOrDigit(bytes[at + 2])
               && juce::CharacterFunctions::isLowerCase((juce::juce_wchar) bytes[at + 2]);
    };
    const auto isGenre = [&](size_t at) {
        const auto text = std::string(bytes + at, ::strnlen(bytes + at, size - at));
        return std::any_of(std::begin(genres), std::end(genres), [&](const char* g) { return text == g; });
    };
    for (size_t at = 0; at < size;)
    {
        if (size - at < 3)
            return false;
        at += isTag(at) && isGenre(at) ? 118u : 50u;
        if (at < size && bytes[at] == 0)
        {
            if (at + 52 < size && isTag(at + 50))
                at += 50;
            else if (at + 120 < size && isTag(at + 118))
                at += 118;
        }
    }
    return true;
}
} // namespace

bool aiffChunksFit(juce::InputStream& in)
{
    char id[4];
    if (! in.setPosition(0) || ! readId(in, id) || ! isId(id, "FORM"))
        return true;
    const auto formLength = (juce::int64)(juce::uint32) in.readIntBigEndian();
    char type[4];
    if (! readId(in, type) || ! (isId(type, "AIFF") || isId(type, "AIFC")))
        return true;

    // JUCE's reader reads a chunk's header wherever one starts before the form's stated end, the
    // header itself reaching past it or not; a header cut short by the file's end stops it.
    const auto fileEnd = in.getTotalLength();
    const auto formEnd = 8 + formLength;
    while (in.getPosition() < formEnd && in.getPosition() + 8 <= fileEnd)
    {
        readId(in, id);
        const auto length = (juce::int64)(juce::uint32) in.readIntBigEndian();
        const auto start = in.getPosition();
        const auto end = start + length;
        const bool checked = isId(id, "COMT") || isId(id, "MARK") || isId(id, "INST") || isId(id, "cate");
        if (checked)
        {
            if (end > fileEnd)
                return false;
            if (isId(id, "COMT") && (length < 2 || ! commentsFit(in, end)))
                return false;
            if (isId(id, "MARK") && (length < 2 || ! markersFit(in, end)))
                return false;
            if (isId(id, "cate") && ! categoryFits(in, length))
                return false;
        }
        const auto next = end + (end & 1);
        if (next >= fileEnd || ! in.setPosition(next))
            break;
    }
    return true;
}
} // namespace quillon::sample
