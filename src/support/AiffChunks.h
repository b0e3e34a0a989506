#pragma once

#include <juce_core/juce_core.h>

namespace quillon::sample
{
// False for an AIFF file (FORM of AIFF or AIFC) whose comment, marker, instrument or category
// chunk promises more than its bytes hold: JUCE's reader walks as many comments and markers as a
// chunk's count names, reading on past the chunk and the file's end (a 22-byte file naming 65,535
// comments keeps it busy for minutes), allocates an instrument chunk by its stated length and
// reads category tags past a short chunk's end. True for every other stream, AIFF or not.
// Reads only chunk headers and the chunks named; leaves the stream's position anywhere.
bool aiffChunksFit(juce::InputStream& in);
} // namespace quillon::sample
