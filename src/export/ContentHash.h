#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

class QuillonAudioProcessor;

namespace quillon
{
// The export names' fingerprint: a 64-bit FNV-1a hash over everything that shapes a pad's sound,
// folded to 24 bits. A file of that name already on disk is the same rendering.
namespace contenthash
{
uint64_t fnv1a64(const juce::String& text) noexcept; // over the text's UTF-8 bytes
uint32_t fold(uint64_t hash) noexcept; // ((h >> 24) ^ (h >> 48) ^ h) & 0xffffff

// The tempo as the key writes it: at most six significant digits, "." whatever the locale.
juce::String tempoText(double tempo);

// The key: the saved project tree and the host parameters as XML, each track's sample file (the
// one it plays, whether or not the engine runs) with its size and modification time, the muted
// tracks and the tempo. Message thread.
juce::String exportContentKey(QuillonAudioProcessor& processor);

uint32_t exportContentFold(QuillonAudioProcessor& processor);
} // namespace contenthash
} // namespace quillon
