/*
 * Walks the chunk headers from the start of the stream, comparing stated lengths with its total
 * length.
 */
#include "support/WavChunks.h"

#include <algorithm>
#include <cstring>

namespace quillon::sample
{
namespace
{
bool isId(const char (&id)[4], const char* name) noexcept { return std::memcmp(id, name, 4) == 0; }
} // namespace

bool wavChunksFit(juce::InputStream& in)
{
    char riff[4], wave[4];
    if (! in.setPosition(0) || in.read(riff, 4) != 4 || ! (isId(riff, "RIFF") || isId(riff, "RF64")))
        return true;
    in.skipNextBytes(4);
    if (in.read(wave, 4) != 4 || ! isId(wave, "WAVE"))
        return true;

    const auto fileEnd = in.getTotalLength();
    while (in.getPosition() + 8 <= fileEnd)
    {
        char id[4];
        in.read(id, 4);
        // Through uint32, so that a length of 2 GB or more does not turn negative and pass the
        // check.
        const auto length = (juce::int64)(juce::uint32) in.readInt();
        const auto end = in.getPosition() + length;
        const bool allocated =
            isId(id, "bext") || isId(id, "smpl") || isId(id, "inst") || isId(id, "INST") || isId(id, "cue ");
        if (allocated && end > fileEnd)
            return false;
        // Chunks are padded to even length: 7 bytes of data from position 20 end at 27, and the
        // next header starts at 28.
        const auto next = end + (length & 1);
        if (next >= fileEnd || ! in.setPosition(next))
            break;
    }
    return true;
}
} // namespace quillon::sample
