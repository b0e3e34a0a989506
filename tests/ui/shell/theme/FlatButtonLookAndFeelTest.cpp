/*
 * Checks how flat buttons are drawn by painting their backgrounds into images and probing single
 * pixels. The button's height selects the corner radius and font size, its toggle state the fill
 * and font weight, and a component flag makes it a ghost that is filled only on hover.
 */
#include <gtest/gtest.h>

#include "support/ImageProbes.h"
#include "support/ScopedTheme.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/FlatButtonLookAndFeel.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
namespace
{
// The image has the button's own size, so pixel coordinates are button coordinates. The background
// colour is passed as transparent, so the fills the tests find do not come from that argument.
juce::Image paintBackground(juce::TextButton& button, theme::FlatButtonLookAndFeel& lookAndFeel, bool hovered)
{
    return paintImage(button.getWidth(), button.getHeight(),
                      [&](juce::Graphics& g) { lookAndFeel.drawButtonBackground(g, button, {}, hovered, false); });
}
} // namespace

TEST(FlatButtonLookAndFeel, CornerAndFontFollowTheButtonHeight)
{
    theme::FlatButtonLookAndFeel lookAndFeel;
    struct Case
    {
        int height;
        float corner, fontHeight;
    };
    // The heights sit on both sides of each step: the font grows from 11 to 12 between 16 and 17
    // and to 13 between 20 and 21, and the corner from 4 to 6 between 21 and 22.
    for (const auto& c : { Case { 16, 4.0f, 11.0f }, Case { 17, 4.0f, 12.0f }, Case { 20, 4.0f, 12.0f },
                           Case { 21, 4.0f, 13.0f }, Case { 22, 6.0f, 13.0f } })
    {
        juce::TextButton button("b");
        button.setSize(60, c.height);
        EXPECT_EQ(theme::FlatButtonLookAndFeel::cornerRadius(c.height), c.corner) << c.height;
        EXPECT_FLOAT_EQ(theme::FlatButtonLookAndFeel::font(button).getHeight(), c.fontHeight) << c.height;
        EXPECT_FALSE(theme::FlatButtonLookAndFeel::font(button).isBold());
    }
}

// Compares two heights one pixel apart, 21 and 22, across the step from a 4 px to a 6 px corner.
// This shows that the painted shape follows cornerRadius() and not just that the function returns
// the right number.
TEST(FlatButtonLookAndFeel, ToggledOnButtonsAreFilledWithTheRadiusOfTheirHeight)
{
    theme::FlatButtonLookAndFeel lookAndFeel;
    juce::TextButton button("b");
    button.setToggleState(true, juce::dontSendNotification);

    // Pixel (1, 2) lies inside a 4 px corner and outside a 6 px one.
    button.setSize(60, 21);
    auto image = paintBackground(button, lookAndFeel, false);
    EXPECT_TRUE(pixelIs(image, 30, 10, theme::Palette::accent));
    EXPECT_GT(image.getPixelAt(1, 2).getAlpha(), 200);

    button.setSize(60, 22);
    image = paintBackground(button, lookAndFeel, false);
    EXPECT_TRUE(pixelIs(image, 30, 10, theme::Palette::accent));
    // The limits of 200 and 100 leave room for antialiasing, since a corner pixel may be partly
    // covered.
    EXPECT_LT(image.getPixelAt(1, 2).getAlpha(), 100);
    // Being toggled on also switches the font to the semi-bold typeface; the test compares
    // typeface pointers, so both sides must yield the same typeface object.
    EXPECT_EQ(theme::FlatButtonLookAndFeel::font(button).getTypefacePtr(),
              juce::Font(theme::Fonts::semiBoldTypeface()).getTypefacePtr());
}

TEST(FlatButtonLookAndFeel, AGhostButtonShowsOnlyItsOutlineUntilHovered)
{
    for (int mode : { 0, 1 })
    {
        // Set before anything is painted, so that the drawing and the expected palette colours
        // belong to the same theme mode. It ends with each pass of the loop.
        ScopedTheme themeMode(mode);
        theme::FlatButtonLookAndFeel lookAndFeel;
        juce::TextButton button("ghost");
        button.setSize(60, 24);
        theme::setFlag(button, theme::flags::ghost, true);

        auto image = paintBackground(button, lookAndFeel, false);
        EXPECT_EQ(image.getPixelAt(30, 12).getAlpha(), 0) << "mode " << mode;
        EXPECT_TRUE(pixelIs(image, 30, 0, theme::Palette::outline, 60)) << "mode " << mode;

        image = paintBackground(button, lookAndFeel, true);
        EXPECT_EQ(image.getPixelAt(30, 12).getAlpha(), 255) << "mode " << mode;
        EXPECT_TRUE(pixelIs(image, 30, 14, theme::Palette::surfaceRaised, 40)) << "mode " << mode;

        // A plain button has its resting fill.
        theme::setFlag(button, theme::flags::ghost, false);
        // It is the same button, not hovered, with only the flag cleared, so the fill that appears
        // now is due to the flag alone.
        image = paintBackground(button, lookAndFeel, false);
        EXPECT_TRUE(pixelIs(image, 30, 14, theme::Palette::surface, 40)) << "mode " << mode;
    }
}
} // namespace quillon::test
