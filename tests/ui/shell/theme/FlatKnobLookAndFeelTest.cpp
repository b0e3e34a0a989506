/*
 * Checks the value arc of a rotary knob, both as computed angles and as painted pixels. A unipolar
 * arc runs from the start angle to the value, a bipolar one between the middle and the value.
 * Colours come from the slider or the palette, and sizes scale with a unit u, 1/34 of the knob's
 * smaller side.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/ImageProbes.h"
#include "support/ScopedTheme.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/FlatKnobLookAndFeel.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// JUCE measures rotary angles clockwise from the top, so 2.0 pi points straight up. That is the
// middle of this range, which sweeps 1.6 pi, or 288 degrees.
constexpr float startAngle = 1.2f * pi, endAngle = 2.8f * pi;

// The position is handed over directly as a proportion from 0 to 1, so the slider's own value
// plays no part. The slider supplies only its flags, colours and enabled state.
juce::Image paintKnob(juce::Slider& slider, float position, int size = 68)
{
    theme::FlatKnobLookAndFeel lookAndFeel;
    return paintImage(size, size, [&](juce::Graphics& g) {
        lookAndFeel.drawRotarySlider(g, 0, 0, size, size, position, startAngle, endAngle, slider);
    });
}

// The pixel on the arc (radius 13u) at `angle`, in the framework's angles.
juce::Colour arcPixel(const juce::Image& image, float angle)
{
    const float u = (float) image.getWidth() / 34.0f, c = (float) image.getWidth() / 2.0f;
    // Sine gives x and minus cosine gives y because the angle starts at the top and y grows
    // downwards. At size 68, u is 2 and the centre 34, so the angle 2 pi lands on (34, 8).
    return image.getPixelAt((int) (c + 13.0f * u * std::sin(angle)), (int) (c - 13.0f * u * std::cos(angle)));
}
} // namespace

TEST(FlatKnobLookAndFeel, ABipolarKnobAtItsMiddleDrawsNoValueArc)
{
    juce::Slider slider;
    theme::setFlag(slider, theme::flags::bipolar, true);
    const float middle = (startAngle + endAngle) / 2.0f;

    auto image = paintKnob(slider, 0.5f);
    EXPECT_EQ(countPixels(image, theme::Palette::accent, 30), 0);
    EXPECT_GT(colourDistance(arcPixel(image, middle + 0.2f), theme::Palette::accent), 100);

    // At 0.75 the arc runs from the top clockwise; nothing lies left of the top.
    image = paintKnob(slider, 0.75f);
    // Position 0.75 is the angle 1.2 pi + 0.75 * 1.6 pi = 2.4 pi. The arc covers 2.0 pi to 2.4 pi,
    // about 1.26 radians, so 0.4 past the middle is inside it.
    EXPECT_LT(colourDistance(arcPixel(image, middle + 0.4f), theme::Palette::accent), 40);
    EXPECT_GT(colourDistance(arcPixel(image, middle - 0.4f), theme::Palette::accent), 100);

    // A unipolar knob at 0.75 fills from the start angle.
    theme::setFlag(slider, theme::flags::bipolar, false);
    image = paintKnob(slider, 0.75f);
    EXPECT_LT(colourDistance(arcPixel(image, middle - 0.4f), theme::Palette::accent), 40);
    EXPECT_LT(colourDistance(arcPixel(image, startAngle + 0.3f), theme::Palette::accent), 40);
}

TEST(FlatKnobLookAndFeel, ValueArcTable)
{
    struct Case
    {
        float position;
        bool bipolar;
        float from, to;
    };
    const float middle = (startAngle + endAngle) / 2.0f;
    // Below the middle the bipolar pair is swapped so that it still runs clockwise: 0.25 gives 1.2
    // pi + 0.4 pi = 1.6 pi as the start and the middle as the end.
    for (const auto& c : { Case { 0.0f, false, startAngle, startAngle }, Case { 1.0f, false, startAngle, endAngle },
                           Case { 0.5f, true, middle, middle }, Case { 0.25f, true, 1.6f * pi, middle },
                           Case { 1.0f, true, middle, endAngle } })
    {
        const auto [from, to] = theme::FlatKnobLookAndFeel::valueArc(c.position, startAngle, endAngle, c.bipolar);
        EXPECT_NEAR(from, c.from, 1e-5f) << c.position << " " << c.bipolar;
        EXPECT_NEAR(to, c.to, 1e-5f) << c.position << " " << c.bipolar;
    }
}

TEST(FlatKnobLookAndFeel, ASliderFillColourReplacesTheAccentAndADisabledKnobIsFaint)
{
    juce::Slider slider;
    const juce::Colour fill(0xffe8618cu);
    slider.setColour(juce::Slider::rotarySliderFillColourId, fill);
    // A full arc passes through the top, so the probe at 2 pi is sure to lie on it.
    auto image = paintKnob(slider, 1.0f);
    EXPECT_LT(colourDistance(arcPixel(image, 2.0f * pi), fill), 40);

    // The fill colour is still set on the slider, so this also shows that the disabled look takes
    // precedence over it.
    slider.setEnabled(false);
    image = paintKnob(slider, 1.0f);
    EXPECT_LT(colourDistance(arcPixel(image, 2.0f * pi), theme::Palette::textFaint), 40);
}

TEST(FlatKnobLookAndFeel, A68By40KnobScalesWithItsSmallerSide)
{
    juce::Slider slider;
    theme::FlatKnobLookAndFeel lookAndFeel;
    const auto image = paintImage(68, 40, [&](juce::Graphics& g) {
        lookAndFeel.drawRotarySlider(g, 0, 0, 68, 40, 1.0f, startAngle, endAngle, slider);
    });
    // u = 40 / 34: the arc's top sits about 15.3 px above the centre (y = 20).
    EXPECT_LT(colourDistance(image.getPixelAt(34, 5), theme::Palette::accent), 60);
    // Just above the arc nothing is painted. Had the width set the scale, u would be 2 and the
    // arc's top would lie 6 px above the image.
    EXPECT_EQ(image.getPixelAt(34, 1).getAlpha(), 0);
}
} // namespace quillon::test
