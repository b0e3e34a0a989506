#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

class QuillonAudioProcessor;

namespace quillon
{
// The export names' fingerprint: 64 bits of SHA-256 over everything that shapes a pad's sound. A
// file of that name already on disk is the same rendering; two renderings never share a name in
// practice (a 24-bit fold did: different mixes got one name within a few thousand edits).
namespace contenthash
{
// The first eight bytes of the SHA-256 of the text's UTF-8 bytes, big-endian.
uint64_t fingerprint(const juce::String& text) noexcept;

// The tempo as the key writes it: at most six significant digits, "." whatever the locale.
juce::String tempoText(double tempo);

// The key: the saved project tree and the host parameters as XML, each track's sample file (the
// one it plays, whether or not the engine runs) with its identity on disk (device, inode, size,
// modification and status-change times, so a file replaced by another of the same size and date
// still counts as changed), the muted tracks and the tempo. Message thread.
juce::String exportContentKey(QuillonAudioProcessor& processor);

uint64_t exportContentFingerprint(QuillonAudioProcessor& processor);
} // namespace contenthash
} // namespace quillon
