/*
 * Runs one table of unit, raw value and expected text twice, first in the process's own locale and
 * then under a comma-decimal one, so both must give the same strings. A further test compares the
 * division helpers with the effect table's choices, then feeds them fractional and out-of-range
 * arguments.
 */
#include <gtest/gtest.h>

#include "model/FXEffectTable.h"
#include "model/FXValueText.h"
#include "support/ScopedNumericLocale.h"

namespace quillon
{
namespace
{
void expectUnitTexts()
{
    struct Case
    {
        const char* unit;
        float value;
        const char* text;
    };
    // The hz rows fit 20 * 1000^value: 0.69897 gives about 2500, shown as 2.5 kHz. For db, -40
    // reads as -inf while -39.5 is still a number.
    const Case cases[] = {
        { "", 0.4f, "40%" },           { "", 0.1f, "10%" },          { "", 1.0f, "100%" },
        { "", 0.006f, "1%" },          { "st", 12.0f, "+12 st" },    { "st", 0.0f, "0 st" },
        { "st", -7.0f, "-7 st" },      { "steps", 1.0f, "1 step" },  { "steps", 16.0f, "16 steps" },
        { "steps", 1.4f, "1 step" },   { "bits", 8.0f, "8 bit" },    { "bits", 2.0f, "2 bit" },
        { "hz", 0.69897f, "2.5 kHz" }, { "hz", 1.0f, "20.0 kHz" },   { "hz", 0.2917f, "150 Hz" },
        { "hz", 0.0f, "20 Hz" },       { "hz", -3.0f, "20 Hz" },     { "hz", 0.5664f, "1.0 kHz" },
        { "db", 3.5f, "+3.5 dB" },     { "db", 0.0f, "0.0 dB" },     { "db", -6.0f, "-6.0 dB" },
        { "db", -40.0f, "-inf" },      { "db", -39.5f, "-39.5 dB" }, { "db", 6.0f, "+6.0 dB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fxValueText(c.unit, c.value), juce::String(c.text)) << c.unit << " " << c.value;
}
} // namespace

TEST(FXValueText, TextsByUnit) { expectUnitTexts(); }

TEST(FXValueText, TextsByUnitUnderACommaLocale)
{
    test::ScopedNumericLocale locale;
    // Without this check the run could pass in the default locale and prove nothing about commas.
    ASSERT_TRUE(locale.isActive()) << "the de_DE.UTF-8 locale is missing; scripts/setup generates it";
    expectUnitTexts();
}

TEST(FXValueText, DivisionGroupAndFeel)
{
    const auto& division = fxParamDescriptor(kFXRepeat, 0);
    for (int group = 0; group < kNumFXDivisionGroups; ++group)
        for (int feel = 0; feel < kNumFXFeels; ++feel)
        {
            // Three feels sit side by side per group, so group 1 with feel 2 is choice 5.
            const auto choice = (size_t) (3 * group + feel);
            EXPECT_EQ(fxDivisionValue(group, feel), division.choiceValues[choice]) << group << "/" << feel;
            EXPECT_EQ(fxDivisionText(group, feel), juce::String(division.choiceLabels[choice])) << group << "/" << feel;
        }

    struct Case
    {
        double position;
        int feel;
        const char* text;
    };
    const Case cases[] = {
        { 3.4, 0, "1/16" }, { 3.6, 1, "1/8T" },  { -2.0, 2, "1/128D" },
        { 9.0, 0, "1/4" },  { 1.0, 5, "1/64D" }, { 1.0, -1, "1/64" },
    };
    // A position goes to the nearest group, 3.4 to 3 and 3.6 to 4; position and feel are both held
    // to their ranges.
    for (const auto& c : cases)
        EXPECT_EQ(fxDivisionText(c.position, c.feel), juce::String(c.text)) << c.position << " " << c.feel;

    EXPECT_EQ(fxDivisionValue(1, 2), 0.375f);
    EXPECT_EQ(fxDivisionValue(-4, 9), 0.1875f);
    EXPECT_EQ(fxDivisionValue(12, 1), 4.0f * (2.0f / 3.0f));
}
} // namespace quillon
