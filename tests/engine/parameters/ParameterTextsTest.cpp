/*
 * Checks how plugin parameters turn values into display text and typed text back into values. The
 * first tests call the shared text rules directly: toText formats a plain value, and parse returns
 * an optional that is empty when the text holds no usable value. The range tests then cover the
 * mapping between plain units and the 0 to 1 knob position. The last tests build a whole processor
 * and repeat both directions through its parameters, where a refused text has to leave the current
 * value in place.
 */
#include <gtest/gtest.h>

#include "engine/parameters/ParameterTexts.h"
#include "engine/parameters/Parameters.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "support/TemporaryUserFolder.h"

#include <cmath>

namespace text = quillon::paramtext;

namespace
{
// The three escaped bytes are the UTF-8 form of the infinity sign. They go through
// CharPointer_UTF8 because a juce::String built from a plain char pointer expects ASCII.
const juce::String minusInfinity = juce::CharPointer_UTF8("-\xe2\x88\x9e dB");
}

TEST(ParameterTexts, ValueToText)
{
    struct Case
    {
        const text::TextRule* rule;
        float value;
        juce::String expected;
    };
    // Worked values: pan counts 64 steps per side, so -0.5 gives 32L. Swing runs from 50% to 75%,
    // so 0.5 is 62.5, and the half goes to the even 62. Pitch moves 50 points below zero but 100
    // above, so -0.5 is 75% and 1 is 200%. The kHz form starts at a raw value of 1000, which is
    // why 999.6 still reads 1000 Hz.
    const Case cases[] = {
        { &text::masterDb, -3.5f, "-3.5 dB" },
        { &text::masterDb, 0.0f, "0.0 dB" },
        { &text::masterDb, 6.0f, "6.0 dB" },
        { &text::masterDb, -70.0f, "-70.0 dB" },
        { &text::trackDb, -120.0f, minusInfinity },
        { &text::trackDb, -119.5f, minusInfinity },
        { &text::trackDb, 0.0f, "0.0 dB" },
        { &text::trackDb, -24.0f, "-24.0 dB" },
        { &text::pan, 0.0f, "C" },
        { &text::pan, -0.5f, "32L" },
        { &text::pan, 1.0f, "64R" },
        { &text::pan, 0.5f / 64.0f, "1R" }, // half a step rounds away from zero
        { &text::pan, 0.004f, "C" },
        { &text::pitch, -1.0f, "50%" },
        { &text::pitch, 0.0f, "100%" },
        { &text::pitch, 1.0f, "200%" },
        { &text::pitch, -0.5f, "75%" },
        { &text::percent, 0.75f, "75%" },
        { &text::percent, 0.05f, "5%" },
        { &text::percent, 0.125f, "12%" }, // halves go to the even neighbour
        { &text::percent, 0.375f, "38%" },
        { &text::percent, 1.0f, "100%" },
        { &text::swing, 0.0f, "Off" },
        { &text::swing, -0.1f, "Off" },
        { &text::swing, 0.5f, "62%" },
        { &text::swing, 1.0f, "75%" },
        { &text::filter, 0.0f, "Off" },
        { &text::filter, -0.3f, "LP 30%" },
        { &text::filter, 0.5f, "HP 50%" },
        { &text::filter, 0.004f, "Off" },
        { &text::filter, -1.0f, "LP 100%" },
        { &text::masterEq, 0.04f, "0 dB" },
        { &text::masterEq, -0.04f, "0 dB" },
        { &text::masterEq, 3.0f, "+3.0 dB" },
        { &text::masterEq, -2.5f, "-2.5 dB" },
        { &text::eqGain, 12.0f, "+12.0 dB" },
        { &text::eqGain, 0.0f, "0 dB" },
        { &text::frequency, 999.6f, "1000 Hz" },
        { &text::frequency, 1000.0f, "1.00 kHz" },
        { &text::frequency, 12000.0f, "12.0 kHz" },
        { &text::frequency, 250.0f, "250 Hz" },
        { &text::frequency, 40.0f, "40 Hz" },
        { &text::frequency, 3500.0f, "3.50 kHz" },
        { &text::frequency, 16000.0f, "16.0 kHz" },
        { &text::q, 0.71f, "0.7" },
        { &text::q, 2.0f, "2.0" },
        { &text::q, 8.0f, "8.0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rule->toText(c.value), c.expected) << c.value << " -> " << c.expected;
}

TEST(ParameterTexts, TextToValue)
{
    struct Case
    {
        const text::TextRule* rule;
        juce::String input;
        float expected;
    };
    // Parsing limits results to the range of the rule: 12 becomes 9 for the master EQ and 20
    // becomes 40 Hz. Swing undoes its 50% to 75% scale, so 62.5 gives (62.5 - 50) / 25 = 0.5. A
    // pan number without a side letter reads as centre, and a filter number without LP or HP
    // counts as high-pass.
    const Case cases[] = {
        { &text::masterDb, "-3.5 dB", -3.5f },
        { &text::masterDb, " 2", 2.0f },
        { &text::trackDb, "-6 dB", -6.0f },
        { &text::trackDb, minusInfinity, -120.0f },
        { &text::trackDb, "-inf", -120.0f },
        { &text::pan, "C", 0.0f },
        { &text::pan, "32L", -0.5f },
        { &text::pan, "64R", 1.0f },
        { &text::pan, "16 L", -0.25f },
        { &text::pan, "32", 0.0f },
        { &text::pitch, "150%", 0.5f },
        { &text::pitch, "50%", -1.0f },
        { &text::pitch, "75", -0.5f },
        { &text::pitch, "100%", 0.0f },
        { &text::percent, "75%", 0.75f },
        { &text::percent, "5", 0.05f },
        { &text::swing, "75%", 1.0f },
        { &text::swing, "40%", 0.0f },
        { &text::swing, "62.5 %", 0.5f },
        { &text::swing, "90", 1.0f },
        { &text::swing, "Off", 0.0f },
        { &text::filter, "lp 30", -0.3f },
        { &text::filter, "HP 120%", 1.0f },
        { &text::filter, "30", 0.3f },
        { &text::filter, "LP 100%", -1.0f },
        { &text::filter, "Off", 0.0f },
        { &text::masterEq, "12", 9.0f },
        { &text::masterEq, "+3.0 dB", 3.0f },
        { &text::masterEq, "-20", -9.0f },
        { &text::masterEq, "0 dB", 0.0f },
        { &text::eqGain, "-20", -12.0f },
        { &text::eqGain, "5.5 dB", 5.5f },
        { &text::frequency, "2.5k", 2500.0f },
        { &text::frequency, "20", 40.0f },
        { &text::frequency, "1.00 kHz", 1000.0f },
        { &text::frequency, "250 Hz", 250.0f },
        { &text::frequency, "100K", 16000.0f },
        { &text::q, "0.1", 0.5f },
        { &text::q, "2.0", 2.0f },
        { &text::q, "10", 8.0f },
    };
    for (const auto& c : cases)
    {
        const auto value = c.rule->parse(c.input);
        // Stops the test before the next line dereferences an empty optional, which would be
        // undefined behaviour.
        ASSERT_TRUE(value.has_value()) << c.input;
        EXPECT_NEAR(*value, c.expected, 1e-5f) << c.input;
    }
}

TEST(ParameterTexts, TextsWithoutANumberAreRefused)
{
    struct Case
    {
        const text::TextRule* rule;
        const char* input;
    };
    // A sign, a dot, a unit or a side letter alone is not a number. Words such as C and Off are
    // accepted by their own rules, but near misses such as "left" and "on" are refused.
    const Case cases[] = {
        { &text::masterDb, "loud" }, { &text::trackDb, "" },    { &text::pan, "left" },      { &text::pan, "L" },
        { &text::pitch, "%" },       { &text::percent, "abc" }, { &text::swing, "on" },      { &text::filter, "LP" },
        { &text::masterEq, "dB" },   { &text::eqGain, "+" },    { &text::frequency, "kHz" }, { &text::q, "." },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(c.rule->parse(c.input).has_value()) << c.input;
}

TEST(ParameterTexts, LeadingNumber)
{
    struct Case
    {
        const char* input;
        std::optional<float> expected;
    };
    // Leading spaces and trailing text are ignored, but a space between the sign and the digits
    // makes the text invalid.
    const Case cases[] = {
        { "  +3.5x", 3.5f },   { ".5", 0.5f },         { "-12 dB", -12.0f }, { "7.", 7.0f },
        { "-", std::nullopt }, { "x3", std::nullopt }, { "", std::nullopt }, { "- 3", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::leadingNumber(c.input), c.expected) << c.input;
}

TEST(ParameterRanges, SilenceRangeOfTrackVolumes)
{
    // Position 0 means silence at -120 dB. Above it the scale is a straight line from -24 to 6 dB,
    // so 0.8 gives -24 + 0.8 * 30 = 0 dB.
    const auto range = Parameters::volumeWithSilenceRange();
    EXPECT_FLOAT_EQ(range.convertFrom0to1(0.0f), -120.0f);
    EXPECT_FLOAT_EQ(range.convertFrom0to1(1.0f), 6.0f);
    EXPECT_NEAR(range.convertFrom0to1(0.8f), 0.0f, 1e-5f);
    EXPECT_NEAR(range.convertTo0to1(0.0f), 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(range.convertTo0to1(-30.0f), 0.0f);
    // Values from -24 dB down share position 0, so -30 dB comes back from a round trip as -120 dB.
    EXPECT_FLOAT_EQ(range.convertFrom0to1(range.convertTo0to1(-30.0f)), -120.0f);
    EXPECT_FLOAT_EQ(range.convertTo0to1(-24.0f), 0.0f);
    EXPECT_FLOAT_EQ(range.convertTo0to1(20.0f), 1.0f);
    EXPECT_FLOAT_EQ(range.snapToLegalValue(-7.3f), -7.3f);
}

TEST(ParameterRanges, LogarithmicRanges)
{
    // Equal knob steps multiply the frequency by equal factors, so the middle is the geometric
    // mean: sqrt(40 * 16000) = 800.
    const auto freq = Parameters::logRange(40.0f, 16000.0f);
    EXPECT_NEAR(freq.convertFrom0to1(0.5f), 800.0f, 0.01f);
    EXPECT_FLOAT_EQ(freq.convertFrom0to1(0.0f), 40.0f);
    EXPECT_NEAR(freq.convertFrom0to1(1.0f), 16000.0f, 0.1f);
    EXPECT_NEAR(freq.convertTo0to1(800.0f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(freq.snapToLegalValue(20.0f), 40.0f);
    EXPECT_FLOAT_EQ(freq.snapToLegalValue(20000.0f), 16000.0f);
    EXPECT_FLOAT_EQ(freq.convertTo0to1(20.0f), 0.0f);

    const auto q = Parameters::logRange(0.5f, 8.0f);
    EXPECT_NEAR(q.convertFrom0to1(0.5f), 2.0f, 1e-5f);
    EXPECT_NEAR(q.convertTo0to1(2.0f), 0.5f, 1e-5f);
}

TEST(ParameterRanges, LinearRangesSnapAndSkew)
{
    // Declared before the processor so that it is built first and destroyed last.
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;
    const auto& p = processor.parameters;

    // The send volumes put -9 dB at the middle of the knob.
    EXPECT_NEAR(p.sendVolume[0]->convertFrom0to1(0.5f), -9.0f, 0.05f);
    // -9 dB lies 31/46 of the way from -40 to 6 dB, and the skew of about 1.756 bends that 0.674
    // to 0.5.
    EXPECT_NEAR(p.sendSlotVolume[2]->range.convertTo0to1(-9.0f), 0.5f, 1e-4f);

    struct Case
    {
        juce::AudioParameterFloat* parameter;
        float in;
        float snapped;
    };
    // Steps count from the start of the range: decay 0.5012 is 90.24 steps of 0.005 above 0.05, so
    // it lands on step 90, which is 0.5. Values outside the range go to the nearest end, and the
    // master volume has no step.
    const Case cases[] = {
        { p.pan[0], 0.123f, 0.12f },
        { p.decay[0], 0.0f, 0.05f },
        { p.decay[0], 0.5012f, 0.5f },
        { p.attack[3], 1.0f, 0.95f },
        { p.masterLow, 3.04f, 3.0f },
        { p.eqBands[1].gain[2], -12.5f, -12.0f },
        { p.masterVolume, -3.3333f, -3.3333f },
    };
    for (const auto& c : cases)
    {
        c.parameter->setValueNotifyingHost(c.parameter->convertTo0to1(c.in));
        EXPECT_NEAR(c.parameter->get(), c.snapped, 1e-4f) << c.parameter->paramID;
    }
}

TEST(ParameterTexts, ParametersShowAndReadTheirOwnTexts)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;

    struct Case
    {
        const char* id;
        float plain;
        const char* shown;
    };
    const Case cases[] = {
        { "Volume0", 0.0f, "0.0 dB" },     { "Volume0", -120.0f, "-\xe2\x88\x9e dB" },
        { "Pan1", -0.5f, "32L" },          { "Pitch2", 1.0f, "200%" },
        { "Decay3", 1.0f, "100%" },        { "Swing", 0.5f, "62%" },
        { "DJFilter4", -0.3f, "LP 30%" },  { "MasterHigh", 3.0f, "+3.0 dB" },
        { "BellGain5", -2.5f, "-2.5 dB" }, { "EqxFreq1_6", 250.0f, "250 Hz" },
        { "BellQ7", 2.0f, "2.0" },         { "MasterVolume", -3.5f, "-3.5 dB" },
        { "LfoDepth2", 0.25f, "25%" },     { "SendVolume2", -9.0f, "-9.0" },
        { "Choke4", 3.0f, "3" },           { "Pad", 7.0f, "7" },
    };
    for (const auto& c : cases)
    {
        // The pointer is dereferenced at once, so each id in the table has to exist.
        auto& p = *processor.parameterState.getParameter(c.id);
        p.setValueNotifyingHost(p.convertTo0to1(c.plain));
        EXPECT_EQ(p.getCurrentValueAsText(), juce::CharPointer_UTF8(c.shown)) << c.id;
    }
}

TEST(ParameterTexts, TypedTextsSetParameters)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;

    struct Case
    {
        const char* id;
        const char* typed;
        float plain;
    };
    // A typed -30 dB lies below the -24 dB foot of the knob's scale and so ends as silence. Choice
    // texts match without regard to case and give the index, so "fuzz" is 2.
    const Case cases[] = {
        { "Pan0", "32L", -0.5f },        { "Volume0", "-30", -120.0f },     { "Volume0", "-\xe2\x88\x9e dB", -120.0f },
        { "Volume0", "-6 dB", -6.0f },   { "Swing", "Off", 0.0f },          { "Swing", "75%", 1.0f },
        { "DJFilter0", "lp 30", -0.3f }, { "EqxFreq0_0", "2.5k", 2500.0f }, { "EqxFreq0_0", "20", 40.0f },
        { "MasterLow", "12", 9.0f },     { "SendVolume1", "-9", -9.0f },    { "SendA1", "0.25", 0.25f },
        { "DriveMode0", "fuzz", 2.0f },  { "LfoRate3", "2 bars", 5.0f },    { "Pad", "7", 7.0f },
    };
    for (const auto& c : cases)
    {
        auto& p = *processor.parameterState.getParameter(c.id);
        // getValueForText returns a 0 to 1 position and does not set the parameter, so the result
        // is converted back to plain units for the comparison.
        EXPECT_NEAR(p.convertFrom0to1(p.getValueForText(juce::CharPointer_UTF8(c.typed))), c.plain, 1e-3f)
            << c.id << " " << c.typed;
    }
}

TEST(ParameterTexts, TextThatDoesNotParseLeavesTheValueUnchanged)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;

    struct Case
    {
        const char* id;
        float plain;
        const char* typed;
    };
    const Case cases[] = {
        { "Pan0", 0.5f, "abc" }, { "Volume0", -6.0f, "loud" },        { "EqxFreq0_0", 2000.0f, "high" },
        { "Swing", 0.4f, "%%" }, { "DJFilter1", 0.2f, "LP" },         { "MasterVolume", -12.0f, "" },
        { "SendA1", 0.3f, "?" }, { "DriveMode0", 2.0f, "Overdrive" }, { "Choke2", 3.0f, "none" },
        { "Pad", 5.0f, "next" }, { "BellQ0", 4.0f, "wide" },          { "Decay0", 0.5f, "short" },
    };
    for (const auto& c : cases)
    {
        auto& p = *processor.parameterState.getParameter(c.id);
        p.setValueNotifyingHost(p.convertTo0to1(c.plain));
        // Read back after setting, because stepping can move the value that was asked for.
        const auto before = p.getValue();
        ASSERT_GT(std::abs(before - p.getDefaultValue()), 1e-4f) << c.id; // would hide a reset to the default
        // A text that cannot be read yields the current position, so a host that applies the
        // result changes nothing.
        EXPECT_FLOAT_EQ(p.getValueForText(c.typed), before) << c.id << " " << c.typed;
    }
}
