/*
 * Checks the table that describes the five master strip knobs: the text shown for a value, the
 * parameter behind each knob, its step size and its reset value.
 */
#include <gtest/gtest.h>

#include "support/GTestPrinters.h"
#include "ui/beateditor/panels/MasterStripKnobs.h"

namespace quillon
{
TEST(MasterStripKnobs, ValueTextsOfEveryKnob)
{
    const auto& knobs = masterStripKnobs();
    struct Case
    {
        size_t knob;
        double value;
        const char* text;
    };
    // Swing text runs from 50% to 75%, so 0.64 gives 50 + 0.64 * 25 = 66%. Values near 0 dB lose
    // their sign, and Punch reads Off until it rounds up to 1%.
    const Case cases[] = {
        { 0, 0.0, "Off" },    { 0, 0.04, "51%" },    { 0, 0.64, "66%" },     { 0, 1.0, "75%" },     { 1, 0.04, "0 dB" },
        { 1, -0.04, "0 dB" }, { 2, 3.5, "+3.5 dB" }, { 3, -2.0, "-2.0 dB" }, { 3, 9.0, "+9.0 dB" }, { 4, 0.0, "Off" },
        { 4, 0.0049, "Off" }, { 4, 0.005, "1%" },    { 4, 0.75, "75%" },     { 4, 1.0, "100%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(knobs[c.knob].caption) + " at " + juce::String(c.value));
        EXPECT_EQ(knobs[c.knob].valueText(c.value), juce::String(c.text));
    }
}

TEST(MasterStripKnobs, TableOfParametersResetValuesAndSteps)
{
    const auto& knobs = masterStripKnobs();
    const char* captions[] = { "Swing", "Low", "Mid", "High", "Punch" };
    const char* ids[] = { "Swing", "MasterLow", "MasterMid", "MasterHigh", "MasterPunch" };
    // The loop runs over the table's own size, so captions and ids need an entry for each knob in
    // it.
    for (size_t k = 0; k < knobs.size(); ++k)
    {
        EXPECT_STREQ(knobs[k].caption, captions[k]);
        EXPECT_STREQ(knobs[k].parameterID, ids[k]);
        EXPECT_EQ(knobs[k].bipolar, k >= 1 && k <= 3) << "only the EQ knobs draw from the middle";
    }
    // Over the 25 points of swing text, 0.04 * 25 = 1 point.
    EXPECT_EQ(knobs[0].interval, 0.04) << "one step is one point of swing";
    EXPECT_EQ(knobs[4].interval, 0.01);
    EXPECT_EQ(knobs[4].doubleClickValue, 0.75);
}
} // namespace quillon
