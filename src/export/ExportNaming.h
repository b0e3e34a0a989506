#pragma once

#include <cstdint>
#include <string>

#include <juce_core/juce_core.h>

namespace quillon
{
// A number as the tempo field and export names show it: the nearest whole number when the value
// lies within 0.005 of it, else two decimals with trailing zeros removed (92.5, 97.25). "." whatever
// the locale; a value that is not finite reads "0".
std::string formatNumber(double value);

// At most six significant digits, as "%g" prints under the C locale (120, 92.5, 1.23457e+06).
std::string sixDigits(double value);

// "Kick" .. "Cabasa" for tracks 0..11, "-Dry" appended without sends; any other track "Track".
std::string stemName(int track, bool withSends);
// The stem part of a job's file name: "Mix" for track -1, else stemName.
std::string jobStemName(int track, bool withSends);

// "Korvanta_PadNN_<tempo>bpm[_<stem>]_<fingerprint>.<ext>": the pad as two digits from 01, the stem
// part left out when stem is empty, the fingerprint as sixteen lower-case hex digits. extension
// includes its dot.
juce::String exportFileName(int beat, double tempo, const std::string& stem, uint64_t fingerprint,
                            const char* extension);
} // namespace quillon
