#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// Knobs that show their value as a text of their own ("4.5 kHz", "1/8T", "C3", "Off") must read
// what a user types into their value box the same way: a plain number parse would take "4.5 kHz"
// as 4.5 and pin a 0..1 knob to its top.
using ValueText = std::function<juce::String(double)>;

// The knob value whose shown text is what was typed: an exact text (ignoring case and spaces)
// wins; otherwise the value whose shown number, with its unit's kilo prefix, lies nearest the typed
// one. Gives `current` when the typed text holds no number and matches no shown text.
double valueForShownText(const ValueText& textOf, juce::Range<double> range, double interval, const juce::String& typed,
                         double current);

// Sets the slider's text function and the matching inverse, and shows the text at once.
void setShownValueText(juce::Slider& slider, ValueText textOf);
} // namespace quillon
