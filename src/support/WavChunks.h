#pragma once

#include <juce_core/juce_core.h>

namespace quillon::sample
{
// False for a WAV file (RIFF or RF64 of WAVE) whose broadcast, sampler, instrument or cue chunk
// claims more bytes than the file holds: JUCE's reader allocates each of those by its stated
// length, so a 42-byte file claiming a 3 GB instrument chunk takes 3 GB. True for every other
// stream, WAV or not. Reads only chunk headers; leaves the stream's position anywhere.
bool wavChunksFit(juce::InputStream& in);
} // namespace quillon::sample
