/*
 * Checks the geometry, state and painting of the buttons, the group panel and the wordmark.
 * Widgets are given a size and state, then painted straight into an image or asked for their
 * computed areas and colours. Timer-driven behaviour is stepped by calling timerCallback by hand,
 * so the number of ticks is exact. Pixels are compared with the palette of the current theme, and
 * tests that cover both themes build their widget inside a ScopedTheme.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/ImageProbes.h"
#include "support/ScopedTheme.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/GenerateButton.h"
#include "ui/shell/widgets/GroupPanel.h"
#include "ui/shell/widgets/IconButton.h"
#include "ui/shell/widgets/KnobStyleButton.h"
#include "ui/shell/widgets/PngIconButton.h"
#include "ui/shell/widgets/ProjectImages.h"

namespace quillon::test
{
namespace
{
// Both icons draw in currentColor, so the colour chosen by the button shows up in the pixels. The
// solid square covers places that the thin plus leaves empty, which lets a test tell the two
// apart.
constexpr const char* plus = "<path d=\"M12 5v14M5 12h14\" stroke=\"currentColor\" stroke-width=\"2\" fill=\"none\"/>";
constexpr const char* square = "<rect x=\"6\" y=\"6\" width=\"12\" height=\"12\" fill=\"currentColor\"/>";

// Calls paintButton directly with the hover state as an argument. The button needs a size first,
// as the image takes its dimensions from it.
template <typename ButtonType>
juce::Image paintButton(ButtonType& button, bool highlighted = false)
{
    return paintImage(button.getWidth(), button.getHeight(),
                      [&](juce::Graphics& g) { button.paintButton(g, highlighted, false); });
}
} // namespace

TEST(IconButton, CornerRadiusAndIconColours)
{
    theme::IconButton button("b", plus);
    button.setSize(10, 10);
    EXPECT_EQ(button.cornerRadius(), 6.0f);
    button.roundShape = true;
    // A round button uses half of its side less one pixel: (10 - 1) / 2 = 4.5. The fixed radius of
    // 6 belongs to the other shape.
    EXPECT_EQ(button.cornerRadius(), 4.5f);

    EXPECT_EQ(button.iconColour(false, false), theme::Palette::textSecondary);
    EXPECT_EQ(button.iconColour(true, false), theme::Palette::textPrimary);
    // Order of precedence: disabled beats the override, and the override beats hover.
    button.iconColourOverride = juce::Colours::orange;
    EXPECT_EQ(button.iconColour(true, false), juce::Colours::orange);
    button.setEnabled(false);
    EXPECT_EQ(button.iconColour(true, false), theme::Palette::textFaint);
    EXPECT_EQ(button.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
    EXPECT_FALSE(button.getWantsKeyboardFocus());
}

TEST(IconButton, AnOnStateThatDoesNotToggleShowsTheOnIconWithoutBackground)
{
    theme::IconButton button("b", plus, square);
    button.setSize(30, 30);
    button.setToggleState(true, juce::dontSendNotification);
    auto image = paintButton(button);
    // Pixel (3, 15) lies inside the button but left of the icon, so it shows the background alone.
    // Pixel (10, 10) is covered by the square but not by the plus.
    EXPECT_EQ(image.getPixelAt(3, 15).getAlpha(), 0) << "no on background";
    EXPECT_TRUE(pixelIs(image, 10, 10, theme::Palette::textSecondary)) << "the square on-icon";

    button.showsOnState = true;
    button.accentOnState = true;
    image = paintButton(button);
    EXPECT_TRUE(pixelIs(image, 3, 15, theme::Palette::accentSoft, 8));
    EXPECT_TRUE(pixelIs(image, 10, 10, theme::Palette::accentText));

    // Disabled: faint icon, no hover background.
    button.setToggleState(false, juce::dontSendNotification);
    button.iconColourOverride = juce::Colours::orange;
    button.setEnabled(false);
    image = paintButton(button, true);
    EXPECT_EQ(image.getPixelAt(3, 15).getAlpha(), 0);
    // The toggle is off again, so the plus is drawn; (15, 8) lies on its upper arm. The orange
    // override gives way to the faint colour.
    EXPECT_TRUE(pixelIs(image, 15, 8, theme::Palette::textFaint, 30));
}

TEST(IconButton, SixtyTicksTurnTheIconOnceAround)
{
    theme::IconButton button("spin", plus);
    for (int i = 0; i < 60; ++i)
        button.timerCallback();
    // Sixty float steps may end just below a full turn, where fmod would return almost 6.283
    // instead of 0. Adding 0.001 first moves the sum past the turn, so the remainder comes out
    // near 0.001.
    EXPECT_NEAR(std::fmod(button.rotation + 0.001f, juce::MathConstants<float>::twoPi), 0.001f, 1e-3f);
    EXPECT_FALSE(button.isTimerRunning());
}

TEST(KnobStyleButton, IconSquareAndDropDownText)
{
    KnobStyleButton button("MOTIONS");
    EXPECT_EQ(button.getButtonText(), "MOTIONS");
    button.setSize(12, 16);
    EXPECT_EQ(button.iconArea().getWidth(), 7.0f);
    button.setSize(40, 30);
    EXPECT_EQ(button.iconArea().getWidth(), 14.0f);
    button.setSize(10, 20);
    button.showsDropDownArrow = true;
    // The arrow takes up more room than a button 10 wide has, and the text area stops at zero
    // width instead of going negative.
    EXPECT_EQ(button.dropDownTextArea().getWidth(), 0.0f);
}

TEST(KnobStyleButton, OnAndOffLooksInBothThemes)
{
    for (int mode : { 0, 1 })
    {
        ScopedTheme themeMode(mode);
        KnobStyleButton button("SYNC");
        button.setSize(60, 22);
        auto image = paintButton(button);
        EXPECT_TRUE(pixelIs(image, 30, 0, theme::Palette::outline, 60)) << mode;
        EXPECT_GT(countPixels(image, theme::Palette::textPrimary, 40), 5) << mode;

        button.setToggleState(true, juce::dontSendNotification);
        image = paintButton(button);
        // Pixel (4, 11) is at half height, left of the centred label, so it shows the fill.
        EXPECT_TRUE(pixelIs(image, 4, 11, theme::Palette::accent, 8)) << mode;
        button.onColour = theme::Palette::danger;
        image = paintButton(button);
        EXPECT_TRUE(pixelIs(image, 4, 11, theme::Palette::danger, 8)) << mode;

        button.icon = theme::SvgIcon(square);
        image = paintButton(button);
        EXPECT_GT(countPixels(image, theme::Palette::textOnAccent, 10), 10) << mode;
    }
}

TEST(GroupPanel, RadiusFollowsTheHeightUpToTwentyOne)
{
    theme::GroupPanel panel;
    panel.setSize(200, 100);
    EXPECT_EQ(panel.cornerRadius(), 21.0f);
    panel.setSize(200, 30);
    // Half of the height less one pixel, capped at 21: a height of 30 gives 14.5, while 100 would
    // give 49.5 and is cut to 21.
    EXPECT_EQ(panel.cornerRadius(), 14.5f);
    // Both start as true, so the check passes only if the call clears them. Clicks then go through
    // the panel to what lies behind it.
    bool self = true, children = true;
    panel.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self || children);
    panel.setHighlighted(true);
    const auto image = paintImage(200, 30, [&](juce::Graphics& g) { panel.paint(g); });
    EXPECT_TRUE(pixelIs(image, 100, 0, theme::Palette::accent, 60));
}

TEST(PngIconButton, ImagesShrinkToFitButNeverGrow)
{
    const auto image = images::audioExportView(false);
    ASSERT_EQ(image.getWidth(), 124);
    // The image fits at its own size and is centred: (200 - 124) / 2 = 38 and (150 - 124) / 2 =
    // 13. In the next case the width of 62 halves it, and (100 - 62) / 2 = 19 centres it
    // vertically.
    EXPECT_EQ(PngIconButton::imagePlacement(200, 150, image), juce::Rectangle<int>(38, 13, 124, 124));
    EXPECT_EQ(PngIconButton::imagePlacement(62, 100, image), juce::Rectangle<int>(0, 19, 62, 62));

    PngIconButton withOn("export", image, images::audioExportView(true));
    // A button toggles on click only when it was given an image for its on state.
    EXPECT_TRUE(withOn.getClickingTogglesState());
    PngIconButton withoutOn("export", image, {});
    EXPECT_FALSE(withoutOn.getClickingTogglesState());

    EXPECT_EQ(images::messageLabelBackground().getBounds(), juce::Rectangle<int>(0, 0, 604, 124));
    const auto mask = images::wordmarkMask();
    EXPECT_EQ(mask.getBounds(), juce::Rectangle<int>(0, 0, 540, 120));
    EXPECT_FALSE(isBlank(mask));
}

TEST(GenerateButton, RunningSpinsAndTextsArePolledEverySixthTick)
{
    GenerateButton button;
    EXPECT_EQ(button.getName(), "generateButton");
    EXPECT_TRUE(button.isTimerRunning());
    EXPECT_EQ(button.title, "Generate");

    button.setRunning(true);
    button.timerCallback();
    button.timerCallback();
    const float angle = button.spinAngle;
    EXPECT_GT(angle, 0.0f);
    // Repeating the call while already running must not restart the spin, so the angle stays where
    // it was. Only stopping sets it back to 0.
    button.setRunning(true);
    EXPECT_EQ(button.spinAngle, angle);
    button.setRunning(false);
    EXPECT_EQ(button.spinAngle, 0.0f);
    button.timerCallback();
    EXPECT_EQ(button.spinAngle, 0.0f);

    int polls = 0;
    button.textSource = [&] {
        ++polls;
        return std::make_pair(juce::String("Generating"), juce::String("Pad 3"));
    };
    // Starts the count afresh after the ticks above, so the 12 ticks below span exactly two polls
    // of six.
    button.tickCount = 0;
    for (int i = 0; i < 12; ++i)
        button.timerCallback();
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(button.title, "Generating");
    EXPECT_EQ(button.subtitle, "Pad 3");
}
} // namespace quillon::test

namespace quillon::test
{
// The mask supplies the shape and the palette the colours. At a width of 270 the last 4/27 are 40
// pixels, so accent begins at column 230.
TEST(Wordmark, TheLastFourTwentySeventhsAreAccent)
{
    for (int mode : { 0, 1 })
    {
        ScopedTheme themeMode(mode);
        theme::Wordmark wordmark;
        wordmark.image = images::wordmarkMask();
        wordmark.setSize(270, 60);
        const auto image = paintImage(270, 60, [&](juce::Graphics& g) { wordmark.paint(g); });
        const int split = 230; // 23/27 of 270
        // accentLeft counts every mismatch on both sides: pixels left of the split that are not
        // primary and pixels right of it that are not accent. It must therefore stay at zero.
        int primaryLeft = 0, accentLeft = 0, accentRight = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 270; ++x)
            {
                const auto pixel = image.getPixelAt(x, y);
                // Skips the empty background and the soft edges of the letters, whose blended
                // colours would match neither role.
                if (pixel.getAlpha() < 250)
                    continue;
                (x < split ? (colourDistance(pixel, theme::Palette::textPrimary) <= 8 ? primaryLeft : accentLeft)
                           : (colourDistance(pixel, theme::Palette::accent) <= 8 ? accentRight : accentLeft))++;
            }
        EXPECT_GT(primaryLeft, 200) << mode;
        EXPECT_GT(accentRight, 20) << mode;
        EXPECT_EQ(accentLeft, 0) << "only primary left of the split and only accent right of it, mode " << mode;
    }
    theme::Wordmark empty;
    empty.setSize(50, 20);
    EXPECT_TRUE(isBlank(paintImage(50, 20, [&](juce::Graphics& g) { empty.paint(g); })));
}

TEST(PngIconButton, DisabledButtonsAreHalfTransparentUnlessHoveredWithoutAnOnImage)
{
    juce::Image white(juce::Image::ARGB, 10, 10, true);
    white.clear(white.getBounds(), juce::Colours::white);
    PngIconButton button("b", white, {});
    button.setSize(10, 10);
    EXPECT_EQ(paintButton(button).getPixelAt(5, 5).getAlpha(), 255);
    button.setEnabled(false);
    // Half of 255 is about 128, with 2 allowed for rounding. Hovering brings back full opacity,
    // until fullOpacityOnHover is turned off.
    EXPECT_NEAR(paintButton(button).getPixelAt(5, 5).getAlpha(), 128, 2);
    EXPECT_EQ(paintButton(button, true).getPixelAt(5, 5).getAlpha(), 255);
    button.fullOpacityOnHover = false;
    EXPECT_NEAR(paintButton(button, true).getPixelAt(5, 5).getAlpha(), 128, 2);

    StaticPngIconButton plate("plate", white);
    plate.setSize(20, 10);
    plate.setEnabled(false);
    const auto image = paintButton(plate);
    // The static button stays opaque when disabled. Its 10 pixel image is centred in a width of 20
    // and covers columns 5 to 14, so column 2 stays empty.
    EXPECT_EQ(image.getPixelAt(10, 5).getAlpha(), 255);
    EXPECT_EQ(image.getPixelAt(2, 5).getAlpha(), 0);
}

TEST(GenerateButton, TheTextBlockIsCentredWithOrWithoutASecondLine)
{
    // The rows that hold text, measured from the painted button.
    const auto textRows = [](GenerateButton& button) {
        const auto image = paintButton(button);
        // Rows are scanned from the top, so the first match sets the top and the last one the
        // bottom. Without a match both stay at -1, and the centre checks below fail.
        int top = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 80; x < image.getWidth() - 10; ++x)
                if (colourDistance(image.getPixelAt(x, y), theme::Palette::textPrimary) < 60
                    || colourDistance(image.getPixelAt(x, y), theme::Palette::textSecondary) < 30)
                {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        return std::make_pair(top, bottom);
    };
    GenerateButton button;
    // With the timer stopped, no tick can change the button between the two measurements.
    button.stopTimer();
    button.setSize(200, 45);
    const auto [top1, bottom1] = textRows(button);
    // The button is 45 high, so its middle is at 22.5; the margin of 3 allows for the uneven shape
    // of the letters.
    EXPECT_NEAR((top1 + bottom1) / 2.0, 22.5, 3.0);
    button.subtitle = "Notes on 12 tracks";
    const auto [top2, bottom2] = textRows(button);
    EXPECT_NEAR((top2 + bottom2) / 2.0, 22.5, 3.0);
    // A second line must make the block more than 8 rows taller, which shows that it was really
    // drawn.
    EXPECT_GT(bottom2 - top2, bottom1 - top1 + 8);
}
} // namespace quillon::test
