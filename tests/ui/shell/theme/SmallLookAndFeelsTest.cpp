/*
 * Paints small look-and-feel classes into images and checks single pixels, along with the fonts,
 * colours and sizes they report. The drawing methods are called directly with a component whose
 * size, toggle state and flags were set beforehand, so no window or mouse is needed. Expected
 * colours mostly come from the palette as it stands when the check runs, which keeps those checks
 * valid in the theme applied at that time.
 */
#include <gtest/gtest.h>

#include "support/ImageProbes.h"
#include "support/ScopedTheme.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/CustomLookAndFeel.h"
#include "ui/shell/theme/CustomLookAndFeel3.h"
#include "ui/shell/theme/CustomLookAndFeel3B.h"
#include "ui/shell/theme/EmptyCallOutBoxLookAndFeel.h"
#include "ui/shell/theme/FlatSliderLookAndFeel.h"
#include "ui/shell/theme/InstrumentKnobLookAndFeel.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/RoundedTextEditorLookAndFeel.h"
#include "ui/shell/theme/SegmentedSelectorLookAndFeel.h"
#include "ui/shell/theme/SelectLookAndFeel.h"

namespace quillon::test
{
namespace
{
// Draws only the background, at the button's own size, so setSize must come first. Hover is passed
// in as `highlighted` rather than taken from a mouse, the pressed state is off, and the background
// colour argument is left at its default.
template <typename LookAndFeel>
juce::Image paintBackground(LookAndFeel& lookAndFeel, juce::Button& button, bool highlighted)
{
    return paintImage(button.getWidth(), button.getHeight(),
                      [&](juce::Graphics& g) { lookAndFeel.drawButtonBackground(g, button, {}, highlighted, false); });
}
} // namespace

// The button gathers state from step to step: plain, then a chip, then a chip that is on, then one
// that is on and held. The last step shows that allHeld wins over the toggle state, which is still
// on.
TEST(SmallLookAndFeels, SegmentsChipsAndHeldChips)
{
    SegmentedSelectorLookAndFeel lookAndFeel;
    juce::TextButton button("Mid");
    button.setSize(40, 24);
    EXPECT_TRUE(isBlank(paintBackground(lookAndFeel, button, true))) << "an off segment draws nothing";

    theme::setFlag(button, theme::flags::chip, true);
    EXPECT_TRUE(pixelIs(paintBackground(lookAndFeel, button, false), 20, 12, theme::Palette::surface, 0));

    button.setToggleState(true, juce::dontSendNotification);
    auto image = paintBackground(lookAndFeel, button, false);
    EXPECT_TRUE(pixelIs(image, 20, 12, theme::Palette::accentSoft, 0));
    // Row 0 is the outline at the top edge. It blends with what lies around it, so it gets a wide
    // tolerance, while the fill in the middle must match exactly.
    EXPECT_TRUE(pixelIs(image, 20, 0, theme::Palette::accent, 60));

    theme::setFlag(button, theme::flags::allHeld, true);
    image = paintBackground(lookAndFeel, button, false);
    EXPECT_TRUE(pixelIs(image, 20, 12, theme::Palette::surfaceRaised, 0));
    EXPECT_FALSE(pixelIs(image, 20, 0, theme::Palette::accent, 60)) << "a held chip has no accent outline";
}

// The toggle state stands for an open selector. It turns the outline from the neutral colour to
// accent.
TEST(SmallLookAndFeels, SelectorsOutlineInAccentWhileOpen)
{
    theme::SelectLookAndFeel lookAndFeel(12.5f);
    EXPECT_EQ(lookAndFeel.fontSize, 12.5f);
    juce::TextButton button("Techno");
    button.setSize(120, 28);
    auto image = paintBackground(lookAndFeel, button, false);
    EXPECT_TRUE(pixelIs(image, 60, 0, theme::Palette::outline, 60));
    // The position of the chevron is not fixed here; it is enough that a few pixels come close to
    // its colour.
    EXPECT_GT(countPixels(image, theme::Palette::textSecondary, 30), 3) << "the chevron";
    button.setToggleState(true, juce::dontSendNotification);
    image = paintBackground(lookAndFeel, button, false);
    EXPECT_TRUE(pixelIs(image, 60, 0, theme::Palette::accent, 60));
}

TEST(SmallLookAndFeels, CallToActionBrightensUnderTheMouseAndLinksHaveNoBackground)
{
    CustomLookAndFeel3B filled;
    juce::TextButton button("Save");
    button.setSize(80, 30);
    EXPECT_TRUE(pixelIs(paintBackground(filled, button, false), 40, 15, theme::Palette::accent, 0));
    EXPECT_TRUE(pixelIs(paintBackground(filled, button, true), 40, 15, theme::Palette::accent.brighter(0.08f), 0));
    EXPECT_FLOAT_EQ(filled.getTextButtonFont(button, 30).getHeight(), 13.5f);

    CustomLookAndFeel3 link;
    EXPECT_TRUE(isBlank(paintBackground(link, button, true)));
}

// These colours are constants of the class itself, so the expected values do not come from the
// palette.
TEST(SmallLookAndFeels, FixedColourLookOfTheInstrumentArea)
{
    CustomLookAndFeel lookAndFeel;
    juce::ToggleButton toggle("Loop");
    toggle.setSize(60, 20);
    auto image = paintImage(60, 20, [&](juce::Graphics& g) { lookAndFeel.drawToggleButton(g, toggle, false, false); });
    EXPECT_TRUE(pixelIs(image, 2, 2, juce::Colour(CustomLookAndFeel::baseColour), 0));
    toggle.setToggleState(true, juce::dontSendNotification);
    image = paintImage(60, 20, [&](juce::Graphics& g) { lookAndFeel.drawToggleButton(g, toggle, false, false); });
    EXPECT_TRUE(pixelIs(image, 2, 2, juce::Colour(CustomLookAndFeel::fillColour), 0));

    juce::Slider slider;
    image = paintImage(20, 100, [&](juce::Graphics& g) {
        // The slider position is a y coordinate here: with 60 in a bar 100 high, the fill runs
        // from 60 down to the bottom. Row 30 therefore shows the base colour and row 80 the fill.
        lookAndFeel.drawLinearSlider(g, 0, 0, 20, 100, 60.0f, 0.0f, 0.0f, juce::Slider::LinearBarVertical, slider);
    });
    EXPECT_TRUE(pixelIs(image, 10, 30, juce::Colour(CustomLookAndFeel::baseColour), 0));
    EXPECT_TRUE(pixelIs(image, 10, 80, juce::Colour(CustomLookAndFeel::fillColour), 0));
}

// The editor is never given focus, so the pixels show the unfocused look. The fill is drawn before
// the outline, as the outline has to lie on top of it.
TEST(SmallLookAndFeels, TextFieldsOutlineInAccentOnlyWithFocus)
{
    RoundedTextEditorLookAndFeel lookAndFeel;
    juce::TextEditor editor;
    editor.setSize(100, 24);
    const auto image = paintImage(100, 24, [&](juce::Graphics& g) {
        lookAndFeel.fillTextEditorBackground(g, 100, 24, editor);
        lookAndFeel.drawTextEditorOutline(g, 100, 24, editor);
    });
    EXPECT_TRUE(pixelIs(image, 50, 12, theme::Palette::surface, 0));
    // The outline straddles y = 1: row 1 is tinted, row 0 only half covered, as the field is inset.
    EXPECT_FALSE(pixelIs(image, 50, 1, theme::Palette::surface, 4));
    EXPECT_LT(image.getPixelAt(50, 0).getAlpha(), 200);
    EXPECT_TRUE(pixelIs(image, 50, 12, theme::Palette::surface, 0));
}

// The knob look is built inside the light scope and compared there, while the palette still holds
// the colours it was built with.
TEST(SmallLookAndFeels, KnobValueBoxesTakeTheThemeOfTheirBuildAndCallOutsDrawNothing)
{
    {
        ScopedTheme light(1);
        theme::InstrumentKnobLookAndFeel lookAndFeel;
        EXPECT_EQ(lookAndFeel.findColour(juce::Slider::textBoxTextColourId), theme::Palette::textMuted);
        // The cast picks the overload that takes alpha as 0 to 255; 0x66 is 102, or 40 percent.
        // The float overload expects 0 to 1.
        EXPECT_EQ(lookAndFeel.findColour(juce::Slider::textBoxHighlightColourId),
                  theme::Palette::accent.withAlpha((juce::uint8) 0x66));
        juce::Label label;
        EXPECT_FLOAT_EQ(lookAndFeel.getLabelFont(label).getHeight(), 12.0f);
    }
    theme::FlatSliderLookAndFeel flat;
    juce::Slider slider;
    // The caller owns the returned label, so it goes straight into a unique_ptr.
    std::unique_ptr<juce::Label> box(flat.createSliderTextBox(slider));
    EXPECT_EQ(box->getJustificationType(), juce::Justification::centredRight);
    EXPECT_TRUE(box->findColour(juce::Label::backgroundColourId).isTransparent());

    theme::EmptyCallOutBoxLookAndFeel empty;
    // Both components are declared before the call-out box that refers to them, so they are
    // destroyed after it.
    juce::Component parent, content;
    parent.setSize(200, 200);
    content.setSize(10, 10);
    juce::CallOutBox callOut(content, { 50, 50, 10, 10 }, &parent);
    EXPECT_EQ(empty.getCallOutBoxBorderSize(callOut), 0);
    EXPECT_EQ(empty.getCallOutBoxCornerSize(callOut), 0.0f);
}
} // namespace quillon::test
