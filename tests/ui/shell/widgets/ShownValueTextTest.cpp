/*
 * Checks the way back from a typed text to a knob value, given only the function that turns values
 * into text. The tests search with the real text functions of the send knobs and compare the text
 * of the value found, not the number itself. The last test installs the same inverse on a JUCE
 * slider and goes through its own text conversion.
 */
#include <gtest/gtest.h>

#include "ui/instrument/SendValueTexts.h"
#include "ui/shell/widgets/ShownValueText.h"

namespace quillon::test
{
namespace
{
using sendtext::Kind;

// One knob's text function and range, what is typed, and the text the resulting value must show.
struct TypedCase
{
    const char* knob;
    ValueText textOf;
    juce::Range<double> range;
    const char* typed;
    const char* shownAfter;
};

// What a user types into a knob's value box must land on the value that shows that text.
TEST(ShownValueText, TypedTextLandsOnTheValueShowingIt)
{
    const juce::Range<double> unit(0.0, 1.0), decibels(-40.0, 12.0);
    const auto highCut = [](double v) { return sendtext::highCutText((float) v); };
    const auto lowCut = [](double v) { return sendtext::lowCutText((float) v); };
    const auto volume = [](double v) { return sendtext::volumeText((float) v); };
    const auto note = [](double v) { return sendtext::valueText(Kind::note, (float) v); };
    const auto division = [](double v) { return sendtext::valueText(Kind::division, (float) v); };
    const auto percent = [](double v) { return sendtext::valueText(Kind::percent, (float) v); };

    const TypedCase cases[] {
        { "high cut, with its unit", highCut, unit, "4.5 kHz", "4.5 kHz" },
        { "high cut, in hertz", highCut, unit, "4500", "4.5 kHz" },
        { "high cut, a word", highCut, unit, "off", "Off" },
        { "low cut, hertz", lowCut, unit, "200 Hz", "200 Hz" },
        { "volume, a negative number", volume, decibels, "-3", "-3.0 dB" },
        { "volume, signed with unit", volume, decibels, "+6 dB", "+6.0 dB" },
        { "volume, silence", volume, decibels, "-INF dB", "-inf dB" },
        { "note name, any case", note, unit, "c3", "C3" },
        { "division with a letter", division, unit, "1/8T", "1/8T" },
        { "percent without its sign", percent, unit, "42", "42%" },
    };
    for (const auto& c : cases)
    {
        // The last argument is the value to keep when the text is not understood, here the lower
        // end of the range.
        const double value = valueForShownText(c.textOf, c.range, 0.0, c.typed, c.range.getStart());
        // Compared as text because rounding lets many values share one, such as "4.5 kHz".
        EXPECT_EQ(c.textOf(value), juce::String(c.shownAfter)) << c.knob << ": typed \"" << c.typed << "\"";
    }
}

TEST(ShownValueText, TextWithNoNumberAndNoMatchKeepsTheValue)
{
    const auto highCut = [](double v) { return sendtext::highCutText((float) v); };
    EXPECT_DOUBLE_EQ(valueForShownText(highCut, { 0.0, 1.0 }, 0.0, "loud", 0.3), 0.3);
    // An empty box is treated like an unknown word: the current value 0.3 comes back.
    EXPECT_DOUBLE_EQ(valueForShownText(highCut, { 0.0, 1.0 }, 0.0, "", 0.3), 0.3);
}

// Through the slider's own text box path, on a stepped range.
TEST(ShownValueText, SliderReadsItsTextBoxThroughTheInverse)
{
    juce::Slider slider;
    slider.setRange(0.0, 1.0, 0.001);
    setShownValueText(slider, [](double v) { return sendtext::highCutText((float) v); });

    const double value = slider.getValueFromText("2.0 kHz");
    EXPECT_EQ(sendtext::highCutText((float) value), "2.0 kHz");
    // A plain parse would read 2.0 from the text, which the range limits to 1.0.
    EXPECT_LT(value, 0.5) << "a plain number parse would pin the knob to its top";
    // Setting the value snaps it to the slider's steps of 0.001; the snapped value must still show
    // the same text.
    slider.setValue(value, juce::dontSendNotification);
    EXPECT_EQ(slider.getTextFromValue(slider.getValue()), "2.0 kHz");
}
} // namespace
} // namespace quillon::test
