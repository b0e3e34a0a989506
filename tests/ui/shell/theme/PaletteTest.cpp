/*
 * Pins the exact colours of the palette in the light and dark themes. The palette roles are
 * globals that theme::applyTheme rewrites, so each test first sets a mode, directly or through
 * ScopedTheme, and only then reads them. One table of expected values serves both themes, while
 * roles mixed from other roles are compared with the same mix worked out in the test. The state is
 * shared with the rest of the test program, so the tests end with dark applied.
 */
#include <gtest/gtest.h>

#include "support/ScopedTheme.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
namespace
{
using theme::Palette;

struct RoleCase
{
    const char* name;
    // A pointer rather than a copy: the table is built once, but the colour behind the pointer
    // changes when a theme is applied.
    const juce::Colour* role;
    juce::uint32 dark, light;
};

const RoleCase baseRoles[] = {
    { "windowBackground", &Palette::windowBackground, 0xff111318, 0xffcdd2da },
    { "panel", &Palette::panel, 0xff1a1d24, 0xffe6e9ee },
    { "surface", &Palette::surface, 0xff232832, 0xfff3f4f7 },
    { "surfaceRaised", &Palette::surfaceRaised, 0xff2f3542, 0xffffffff },
    { "outline", &Palette::outline, 0xff3d4554, 0xffc2c8d2 },
    { "outlineStrong", &Palette::outlineStrong, 0xff566072, 0xff9aa2b0 },
    { "laneGrid", &Palette::laneGrid, 0xff3d4554, 0xffdde1e8 },
    { "meterTrack", &Palette::meterTrack, 0xff232832, 0xffc2c8d2 },
    { "textPrimary", &Palette::textPrimary, 0xffe4e7ee, 0xff161a21 },
    { "textSecondary", &Palette::textSecondary, 0xffa0a7b5, 0xff474e5c },
    { "textMuted", &Palette::textMuted, 0xff8891a2, 0xff6c7485 },
    { "textFaint", &Palette::textFaint, 0xff687082, 0xff9aa1ae },
    { "accent", &Palette::accent, 0xff2bd2bf, 0xff087a6f },
    { "textOnAccent", &Palette::textOnAccent, 0xff06211e, 0xffffffff },
    { "accentSoft", &Palette::accentSoft, 0xff16433f, 0xffcfeae6 },
    { "accentText", &Palette::accentText, 0xff2bd2bf, 0xff075e56 },
    { "danger", &Palette::danger, 0xfff05b5d, 0xffd63a3d },
    { "warning", &Palette::warning, 0xffe8b04a, 0xffb5770f },
    { "laneAccent", &Palette::laneAccent, 0xff2bd2bf, 0xff087a6f },
    { "keyWhite", &Palette::keyWhite, 0xffb4bac5, 0xffffffff },
    { "keyWhiteHover", &Palette::keyWhiteHover, 0xffcdd2db, 0xffeef0f4 },
    { "keyBlack", &Palette::keyBlack, 0xff1b1f27, 0xff2a2f38 },
    { "keyBlackHover", &Palette::keyBlackHover, 0xff3a414e, 0xff474e5c },
    { "keyLabel", &Palette::keyLabel, 0xff4a505c, 0xff8a91a0 },
    { "keyMarkOnWhite", &Palette::keyMarkOnWhite, 0xff5a6170, 0xff9aa1ae },
    { "popupBackground", &Palette::popupBackground, 0xff232832, 0xffffffff },
    { "popupHighlight", &Palette::popupHighlight, 0xff2f3542, 0xffe6e9ee },
    { "laneLabel", &Palette::laneLabel, 0xffa0a7b5, 0xff474e5c },
};

// Reads whichever theme is applied at that moment, so the caller must already have set the one
// that `light` names.
void expectBaseRoles(bool light)
{
    for (const auto& c : baseRoles)
        EXPECT_EQ(c.role->getARGB(), light ? c.light : c.dark) << c.name << (light ? " light" : " dark");
}

float brightness(juce::Colour c) { return c.getPerceivedBrightness(); }
} // namespace

TEST(Palette, EveryBaseRoleInBothThemesAndBackToDarkForAnyOtherMode)
{
    {
        ScopedTheme light(1);
        EXPECT_EQ(theme::ThemeMode, 1);
        expectBaseRoles(true);
        const std::array<juce::uint32, 4> fx { 0xff087a6f, 0xffb5770f, 0xffc9486f, 0xff6e5bd6 };
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(Palette::fxRowColours[i].getARGB(), fx[i]) << i;
    }
    // Mode 1 alone means light. Modes 2 and -1 give the same dark colours as 0, yet ThemeMode
    // keeps the number that was passed in.
    for (int mode : { 0, 2, -1 })
    {
        theme::applyTheme(mode);
        EXPECT_EQ(theme::ThemeMode, mode);
        expectBaseRoles(false);
        const std::array<juce::uint32, 4> fx { 0xff2bd2bf, 0xffe8b04a, 0xffe8618c, 0xff8c7cf0 };
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(Palette::fxRowColours[i].getARGB(), fx[i]) << i;
    }
    // The loop ends on -1, which would otherwise stay in ThemeMode for later tests.
    theme::applyTheme(0);
}

TEST(Palette, DerivedLaneRolesFollowTheirThemesBaseColours)
{
    theme::applyTheme(0);
    // The mix goes 72 percent of the way from surface to accent: the dark green channel starts at
    // 40, heads for 210 and lands near 162.
    EXPECT_EQ(Palette::laneAccentMuted, Palette::surface.interpolatedWith(Palette::accent, 0.72f));
    EXPECT_EQ(Palette::laneAccentBright, Palette::accent.interpolatedWith(juce::Colour(0xffffffffu), 0.45f));
    EXPECT_GT(brightness(Palette::laneAccentBright), brightness(Palette::accent));

    ScopedTheme light(1);
    EXPECT_EQ(Palette::laneAccentMuted, Palette::surface.interpolatedWith(Palette::accent, 0.55f));
    // Light mixes towards a very dark green where dark mixes towards white, so here the bright
    // lane accent is darker than accent itself.
    EXPECT_EQ(Palette::laneAccentBright, Palette::accent.interpolatedWith(juce::Colour(0xff0a2522u), 0.22f));
    EXPECT_LT(brightness(Palette::laneAccentBright), brightness(Palette::accent));
}

TEST(Palette, PopupBackgroundIsWhiteInLightAndSurfaceInDark)
{
    {
        ScopedTheme light(1);
        EXPECT_EQ(Palette::popupBackground.getARGB(), 0xffffffffu);
        EXPECT_EQ(Palette::surface.getARGB(), 0xfff3f4f7u);
    }
    // The light scope has closed, so dark is back, where both roles have one value.
    EXPECT_EQ(Palette::popupBackground.getARGB(), 0xff232832u);
    EXPECT_EQ(Palette::surface.getARGB(), 0xff232832u);
}
} // namespace quillon::test
