#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// Engine sample tables: track t (0..11) owns tables t * 8 + layer + 1 (1..96).
int sampleTableNumber(int track, int layer) noexcept;

// True when the path can stand between the quotes of a score statement as it is: empty, or only
// ASCII letters, digits, "_", "-", ".", "/", ":" and single inner spaces, where a space after "m" or
// "n" must be followed by a letter or "_" (the score reader would take such a pair as a number
// with a unit).
bool isSafeScorePath(const juce::String& path) noexcept;

// The file name without extension, every character other than an ASCII letter, a digit, "-" or
// "_" replaced with "_".
juce::String sanitisedBaseName(const juce::File& file);

// The converted copy of `source` for a track's layer: "t<track>_s<layer>_<base>_conv.wav".
juce::File conversionTarget(const juce::File& folder, int track, int layer, const juce::File& source);

// An export's own converted copy of `source` for a track, apart from the live engine's layers.
juce::File exportConversionTarget(const juce::File& folder, int track, const juce::File& source);

// A retried load's converted copy of `source` for a track, made on a worker apart from the copies
// of the loads made on the spot.
juce::File retryConversionTarget(const juce::File& folder, int track, const juce::File& source);

// The stand-in name of `source` for a track's layer: "t<track>_s<layer>_<base>_src.wav" for a WAV
// file, "..._src.aif" for anything else.
juce::File aliasTarget(const juce::File& folder, int track, int layer, const juce::File& source);

// The score statement that fills `table` from the sound file at `path`.
juce::String sampleTableStatement(int table, const juce::String& path);

// True when the statement for `path` is safe to send and fits a score string whole.
bool fitsScoreStatement(int table, const juce::String& path);
} // namespace quillon
