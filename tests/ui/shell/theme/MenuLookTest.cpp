/*
 * Checks the look of popup menus: the sizes the menu asks for and the pixels painted for items,
 * separators and the background. Colours are compared with the palette of the active theme, where
 * mode 1 is light. A tolerance of 0 asks for the exact colour, and larger ones allow for
 * antialiased edges.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/ImageProbes.h"
#include "support/ScopedTheme.h"
#include "ui/shell/theme/AppLookAndFeel.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
namespace
{
// Draws a plain item: no separator, submenu, shortcut, icon or colour of its own. What appears in
// the image comes from the text and the three flags alone.
juce::Image paintItem(theme::AppLookAndFeel& lookAndFeel, int width, int height, const juce::String& text,
                      bool highlighted, bool ticked = false, bool active = true)
{
    return paintImage(width, height, [&](juce::Graphics& g) {
        lookAndFeel.drawPopupMenuItem(g, { 0, 0, width, height }, false, active, highlighted, ticked, false, text, {},
                                      nullptr, nullptr);
    });
}
} // namespace

TEST(MenuLook, IdealItemSizes)
{
    theme::AppLookAndFeel lookAndFeel;
    int w = 0, h = 0;
    // The text and the standard height of 20 have no effect on a separator, which is 50 by 9.
    lookAndFeel.getIdealPopupMenuItemSize("ignored", true, 20, w, h);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 9);

    for (const juce::String text : { "Copy", "Paste to every bar", "" })
    {
        lookAndFeel.getIdealPopupMenuItemSize(text, false, 20, w, h);
        EXPECT_EQ(h, 26);
        // The text width is rounded up so that no glyph is cut off, and 52 px are added for the
        // space around it. An empty text therefore gives exactly 52.
        EXPECT_EQ(w, (int) std::ceil(theme::Fonts::regular(14.0f).getStringWidthFloat(text)) + 52) << text;
    }
    EXPECT_EQ(lookAndFeel.getMenuWindowFlags(), 0);
    EXPECT_EQ(lookAndFeel.getPopupMenuBorderSize(), 4);
    EXPECT_FLOAT_EQ(lookAndFeel.getPopupMenuFont().getHeight(), 14.0f);
}

// At 30 px the item is narrower than the 52 px reserved around a text, so nothing is painted. The
// wider item shows that the same call does paint when there is room.
TEST(MenuLook, AThirtyPixelItemHasNoRoomForText)
{
    theme::AppLookAndFeel lookAndFeel;
    EXPECT_TRUE(isBlank(paintItem(lookAndFeel, 30, 26, "A long item text", false)));
    EXPECT_FALSE(isBlank(paintItem(lookAndFeel, 120, 26, "A long item text", false)));
}

TEST(MenuLook, SeparatorsAndTicks)
{
    theme::AppLookAndFeel lookAndFeel;
    // Highlighted is passed as true, yet the row above the line stays clear, so a separator shows
    // no highlight. The line lies in row 4, the middle of 9, and stays within x = 8 to 51.
    const auto separator = paintImage(60, 9, [&](juce::Graphics& g) {
        lookAndFeel.drawPopupMenuItem(g, { 0, 0, 60, 9 }, true, true, true, false, false, {}, {}, nullptr, nullptr);
    });
    EXPECT_TRUE(pixelIs(separator, 30, 4, theme::Palette::outline, 0));
    EXPECT_EQ(separator.getPixelAt(7, 4).getAlpha(), 0);
    EXPECT_EQ(separator.getPixelAt(52, 4).getAlpha(), 0);
    EXPECT_EQ(separator.getPixelAt(30, 3).getAlpha(), 0);

    // The text is empty, so accent pixels can only come from the tick. An inactive item draws the
    // same tick in the faint text colour.
    const auto ticked = paintItem(lookAndFeel, 120, 26, {}, false, true);
    EXPECT_GT(countPixels(ticked, theme::Palette::accent, 40), 5);
    const auto inactive = paintItem(lookAndFeel, 120, 26, {}, false, true, false);
    EXPECT_EQ(countPixels(inactive, theme::Palette::accent, 40), 0);
    EXPECT_GT(countPixels(inactive, theme::Palette::textFaint, 40), 5);
}

TEST(MenuLook, HighlightedTextIsWhiteInDarkAndPrimaryInLight)
{
    for (int mode : { 0, 1 })
    {
        ScopedTheme themeMode(mode);
        theme::AppLookAndFeel lookAndFeel;
        const auto image = paintItem(lookAndFeel, 160, 26, "HIGHLIGHTED ITEM", true);
        // Probed close to the right edge, beyond the end of the text, so that only the highlight
        // is read.
        EXPECT_TRUE(pixelIs(image, 150, 13, theme::Palette::popupHighlight, 0)) << mode;
        const juce::Colour expected = mode == 1 ? theme::Palette::textPrimary : juce::Colour(0xffffffffu);
        const juce::Colour other = mode == 1 ? juce::Colour(0xffffffffu) : theme::Palette::textPrimary;
        // Pixels wholly inside a glyph carry the text colour exactly.
        EXPECT_GT(countPixels(image, expected, 0), 5) << mode;
        // The colour of the other mode must not appear at all, which would reveal a text colour
        // that ignores the theme.
        EXPECT_EQ(countPixels(image, other, 0), 0) << mode;
    }
}

TEST(MenuLook, BackgroundIsRoundedAndOutlined)
{
    ScopedTheme light(1);
    theme::AppLookAndFeel lookAndFeel;
    const auto image = paintImage(100, 60, [&](juce::Graphics& g) { lookAndFeel.drawPopupMenuBackground(g, 100, 60); });
    // A fully transparent corner pixel shows the rounding; a square background would cover it.
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_TRUE(pixelIs(image, 50, 30, theme::Palette::popupBackground, 0));
    EXPECT_TRUE(pixelIs(image, 50, 0, theme::Palette::outline, 30));
}
} // namespace quillon::test
