#pragma once

#include <array>
#include <functional>

#include <juce_core/juce_core.h>

namespace quillon
{
// One knob of the master strip: what it shows, which host parameter it drives and how.
struct MasterStripKnobSpec
{
    const char* caption;
    const char* parameterID;
    const char* helpKey;
    juce::String (*valueText)(double value);
    double doubleClickValue;
    double interval; // 0 keeps the parameter's own step
    bool bipolar; // the value arc starts at the middle
};

// "Off" below 0.005, else the whole percent.
juce::String punchText(double value);

// Swing, Low, Mid, High and Punch, in the strip's order.
const std::array<MasterStripKnobSpec, 5>& masterStripKnobs();
} // namespace quillon
