#pragma once

#include <juce_core/juce_core.h>

// Numbers in stored texts always use "." whatever the process locale, so a project saved under one
// locale reads the same under another.
namespace quillon::numbertext
{
// Fixed notation with the given digits after ".", as "%.Nf" prints under the C locale.
juce::String formatFixed(double value, int decimals);

// Writes value into [dest, end) in the shortest plain decimal form that reads back as the same
// double ("0.5", "-12", "2.0833333333333335"): "." whatever the locale, no exponent, no allocation.
// Infinities and NaN write "0". Returns the end of the text, or nullptr when it does not fit.
char* writeShortest(char* dest, char* end, double value) noexcept;

// Reads a decimal number at p, skipping leading white space as scanf does ("1", "-.5", "2.5e3").
// On success advances p past it. Hex forms, "inf" and "nan" are not numbers here; a value
// beyond the double range reads as an infinity, one too small as 0.
bool readDouble(const char*& p, double& out) noexcept;

// As readDouble, then brought to float; beyond the float range reads as an infinity.
bool readFloat(const char*& p, float& out) noexcept;

// Reads an optionally signed decimal integer at p, skipping leading white space; saturates at the int range.
bool readInt(const char*& p, int& out) noexcept;
} // namespace quillon::numbertext
