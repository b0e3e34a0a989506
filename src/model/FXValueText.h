#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
inline constexpr int kNumFXDivisionGroups = 6;
inline constexpr int kNumFXFeels = 3; // straight, triplet, dotted

// The text a knob shows for a continuous value of the given unit ("", "st", "steps", "bits", "hz",
// "db"): "40%", "+12 st", "1 step", "8 bit", "2.5 kHz", "150 Hz", "+3.5 dB", "-inf". Decimals use "."
// whatever the locale. An unknown unit reads as a percentage.
juce::String fxValueText(const juce::String& unit, float value);

// A division knob's text: the straight label of the group nearest to `groupPosition` (clamped to
// 0..5), followed by "T" for feel 1 or "D" for feel 2.
juce::String fxDivisionText(double groupPosition, int feel);

// The length in sixteenth steps of a group 0..5 (1/128 .. 1/4) played with a feel 0..2; both are
// clamped. Equals the division descriptor's choice 3 x group + feel.
float fxDivisionValue(int group, int feel) noexcept;

// The frequency a 0..1 "hz" position stands for: 20 Hz to 20 kHz on a logarithmic scale.
double fxPositionToHz(float position) noexcept;
} // namespace quillon
