/*
 * Checks the lifetime and theming of two objects handed out by getShared. Callers share one object
 * for as long as somebody holds it, and a new one is built after the last holder lets go. The
 * look-and-feel takes its colours from the palette, so the theme has to be set before the object
 * is first requested.
 */
#include <gtest/gtest.h>

#include "support/ScopedTheme.h"
#include "ui/shell/theme/AppLookAndFeel.h"
#include "ui/shell/theme/ModeChanges.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
TEST(SharedInstance, OneObjectWhileHeldAndAFreshOneAfterTheLastHolderLetsGo)
{
    auto first = theme::ModeChanges::getShared();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(theme::ModeChanges::getShared(), first);

    // A weak pointer watches the object without keeping it alive, so the reset below can really
    // destroy it.
    std::weak_ptr<theme::ModeChanges> watch = first;
    first.reset();
    EXPECT_TRUE(watch.expired());

    const auto second = theme::ModeChanges::getShared();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(watch.expired()) << "the old broadcaster came back instead of a new one";
}

TEST(SharedInstance, TheSharedLookAndFeelIsThemedWhenItIsBuilt)
{
    ScopedTheme light(1);
    auto lookAndFeel = theme::AppLookAndFeel::getShared();
    ASSERT_NE(lookAndFeel, nullptr);
    EXPECT_EQ(theme::AppLookAndFeel::getShared(), lookAndFeel);
    // The popup background is the palette's white with alpha 0xfe instead of 0xff.
    EXPECT_EQ(lookAndFeel->findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xfeffffffu);
    EXPECT_EQ(lookAndFeel->findColour(juce::TooltipWindow::backgroundColourId), theme::Palette::surfaceRaised);
    EXPECT_EQ(lookAndFeel->findColour(juce::TextEditor::highlightColourId), theme::Palette::accentSoft);
    EXPECT_EQ(lookAndFeel->getCurrentColourScheme().getUIColour(juce::LookAndFeel_V4::ColourScheme::windowBackground),
              theme::Palette::windowBackground);

    // A theme switch re-themes the same object.
    theme::applyTheme(0);
    // Copies the new palette into the object that is already held.
    theme::AppLookAndFeel::applyToLookAndFeel(*lookAndFeel);
    EXPECT_EQ(lookAndFeel->findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xfe232832u);
    EXPECT_EQ(lookAndFeel->findColour(juce::PopupMenu::highlightedTextColourId), theme::Palette::textPrimary);
}
} // namespace quillon::test
