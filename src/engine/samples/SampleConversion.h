#pragma once

#include <optional>

#include <juce_audio_formats/juce_audio_formats.h>

#include "support/OutsideAudio.h"

namespace quillon
{
// Turns sample files into what the engine's tables take: 44.1 kHz files with at least two
// channels, at a path that can be quoted in a score statement.
namespace sampleconversion
{
constexpr double engineRate = 44100.0;
// The rates a drum sample comes at: below 4 kHz nothing of a drum's attack is left, and a header
// claiming 1 Hz would ask for 44,100 converted frames per frame it holds.
constexpr double minimumRate = 4000.0;
constexpr double maximumRate = sample::kMaxOutsideRate;

// True when the engine can read the file as it is.
bool isEngineReady(const juce::AudioFormatReader& reader) noexcept;

// Frames of the converted file: n frames at `rate` brought to 44.1 kHz, rounded half to even.
juce::int64 convertedLength(juce::int64 frames, double rate) noexcept;

// Why the file cannot be converted (a rate no drum sample has, or a source or converted copy
// longer than a sample table may be), as words for the user; null when it can be.
const char* refusal(const juce::AudioFormatReader& reader) noexcept;

// Reads the whole file (channel 0 as left, channel 1 as right, channel 0 for both when mono),
// resamples it to 44.1 kHz and writes it to `target` as 16-bit stereo WAV, replacing what was
// there. The frame count written, or nothing when the file is refused (above), could not be read
// or written (no partial file is left behind). It holds the source whole and the converted copy a
// block at a time.
std::optional<int> writeEngineCopy(juce::AudioFormatReader& reader, const juce::File& target);

// Puts a stand-in for `source` at `alias`: whatever file or link sits there is removed, then a
// symbolic link to `source` is made, or a copy when no link can be made. False when neither
// exists afterwards.
bool makeAlias(const juce::String& source, const juce::File& alias);
} // namespace sampleconversion
} // namespace quillon
