/*
 * Holds the fixed table of the master strip's five knobs and the functions that turn their values
 * into text. The two wrappers take a double like punchText, so one table can hold all three.
 */
#include "ui/beateditor/panels/MasterStripKnobs.h"

#include <cmath>

#include "engine/parameters/ParameterTexts.h"

namespace quillon
{
namespace
{
juce::String swingValueText(double value) { return paramtext::swingText((float) value); }
juce::String eqValueText(double value) { return paramtext::masterEqText((float) value); }
} // namespace

juce::String punchText(double value)
{
    // Values that would round to 0% read "Off" instead: 0.004 is "Off", 0.006 is "1%".
    if (value < 0.005)
        return "Off";
    return juce::String((int) std::lround(value * 100.0)) + "%";
}

const std::array<MasterStripKnobSpec, 5>& masterStripKnobs()
{
    // One Swing step of 0.04 is one percentage point of swing; one Punch step of 0.01 one percent.
    static const std::array<MasterStripKnobSpec, 5> knobs { {
        { "Swing", "Swing", "master.swing", &swingValueText, 0.0, 0.04, false },
        { "Low", "MasterLow", "master.low", &eqValueText, 0.0, 0.0, true },
        { "Mid", "MasterMid", "master.mid", &eqValueText, 0.0, 0.0, true },
        { "High", "MasterHigh", "master.high", &eqValueText, 0.0, 0.0, true },
        { "Punch", "MasterPunch", "master.punch", &punchText, 0.75, 0.01, false },
    } };
    // Built on the first call and kept, so the reference stays valid for callers.
    return knobs;
}
} // namespace quillon
