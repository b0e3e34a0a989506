#pragma once

#include <juce_core/juce_core.h>

namespace quillon::midichannel
{
// A knob value as a MIDI channel: rounded half to even, then clamped to 1..16.
int fromValue(double value) noexcept;

// Typed text as a channel value: its leading decimal integer, 0 for anything else. The knob's range
// lifts it to 1..16.
double valueFromText(const juce::String& text);

// The value shown under the knob: rounded half to even, in decimal.
juce::String textFromValue(double value);
} // namespace quillon::midichannel
