/*
 * Holds the current colour of each role and rewrites them all from one of two constant tables.
 * applyTheme picks the table and write copies it into the static roles, computing the lane accents
 * on the way. The dark table is also written during static initialisation, so the roles have
 * colours before the first applyTheme. The roles are plain shared variables without locking, and
 * nothing here repaints or notifies, so the caller must do that after a switch.
 */
#include "ui/shell/theme/Palette.h"

namespace quillon::theme
{
namespace
{
using C = juce::Colour;

// An amount of 0 gives `from` and 1 gives `toward`.
C mix(C from, C toward, float amount) { return from.interpolatedWith(toward, amount); }

// The base colours of one theme; the derived roles are computed from them.
struct BaseColours
{
    // Both tables fill these fields by position, so a new field needs a value at the same place in
    // each. The types are alike, so a swapped pair would still compile. For example, accent is the
    // 13th field and takes the first value of the fourth row. Values are 0xAARRGGBB.
    juce::uint32 windowBackground, panel, surface, surfaceRaised, outline, outlineStrong, laneGrid, meterTrack,
        textPrimary, textSecondary, textMuted, textFaint, accent, textOnAccent, accentSoft, accentText, danger, warning,
        keyWhite, keyWhiteHover, keyBlack, keyBlackHover, keyLabel, keyMarkOnWhite, popupBackground, popupHighlight,
        laneLabel;
    std::array<juce::uint32, 4> fxRows;
};

// Being constexpr, the tables are ready before any dynamic initialiser runs, which the write at
// start depends on. The first two row colours repeat the accent and warning values as literals, in
// both themes, so changing accent does not change them.
constexpr BaseColours dark { 0xff111318, 0xff1a1d24, 0xff232832, 0xff2f3542,
                             0xff3d4554, 0xff566072, 0xff3d4554, 0xff232832,
                             0xffe4e7ee, 0xffa0a7b5, 0xff8891a2, 0xff687082,
                             0xff2bd2bf, 0xff06211e, 0xff16433f, 0xff2bd2bf,
                             0xfff05b5d, 0xffe8b04a, 0xffb4bac5, 0xffcdd2db,
                             0xff1b1f27, 0xff3a414e, 0xff4a505c, 0xff5a6170,
                             0xff232832, 0xff2f3542, 0xffa0a7b5, { 0xff2bd2bf, 0xffe8b04a, 0xffe8618c, 0xff8c7cf0 } };

constexpr BaseColours light { 0xffcdd2da, 0xffe6e9ee, 0xfff3f4f7, 0xffffffff,
                              0xffc2c8d2, 0xff9aa2b0, 0xffdde1e8, 0xffc2c8d2,
                              0xff161a21, 0xff474e5c, 0xff6c7485, 0xff9aa1ae,
                              0xff087a6f, 0xffffffff, 0xffcfeae6, 0xff075e56,
                              0xffd63a3d, 0xffb5770f, 0xffffffff, 0xffeef0f4,
                              0xff2a2f38, 0xff474e5c, 0xff8a91a0, 0xff9aa1ae,
                              0xffffffff, 0xffe6e9ee, 0xff474e5c, { 0xff087a6f, 0xffb5770f, 0xffc9486f, 0xff6e5bd6 } };

// Copies first, then derives: surface and accent must be written before the mixes below read them,
// or the mixes would use the previous theme's colours.
void write(const BaseColours& base, bool isLight)
{
    Palette::windowBackground = C(base.windowBackground);
    Palette::panel = C(base.panel);
    Palette::surface = C(base.surface);
    Palette::surfaceRaised = C(base.surfaceRaised);
    Palette::outline = C(base.outline);
    Palette::outlineStrong = C(base.outlineStrong);
    Palette::laneGrid = C(base.laneGrid);
    Palette::meterTrack = C(base.meterTrack);
    Palette::textPrimary = C(base.textPrimary);
    Palette::textSecondary = C(base.textSecondary);
    Palette::textMuted = C(base.textMuted);
    Palette::textFaint = C(base.textFaint);
    Palette::accent = C(base.accent);
    Palette::textOnAccent = C(base.textOnAccent);
    Palette::accentSoft = C(base.accentSoft);
    Palette::accentText = C(base.accentText);
    Palette::danger = C(base.danger);
    Palette::warning = C(base.warning);
    // There is no table entry for this role; it follows accent in both themes.
    Palette::laneAccent = Palette::accent;
    if (isLight)
    {
        // In the light theme the bright variant is mixed towards a dark green, so it stands out by
        // being darker: its green channel goes from 122 to about 103.
        Palette::laneAccentMuted = mix(Palette::surface, Palette::accent, 0.55f);
        Palette::laneAccentBright = mix(Palette::accent, C(0xff0a2522), 0.22f);
    }
    else
    {
        // 0.72 of the way from surface to accent takes the green channel from 40 to about 162. The
        // bright variant goes towards white here.
        Palette::laneAccentMuted = mix(Palette::surface, Palette::laneAccent, 0.72f);
        Palette::laneAccentBright = mix(Palette::laneAccent, C(0xffffffff), 0.45f);
    }
    Palette::keyWhite = C(base.keyWhite);
    Palette::keyWhiteHover = C(base.keyWhiteHover);
    Palette::keyBlack = C(base.keyBlack);
    Palette::keyBlackHover = C(base.keyBlackHover);
    Palette::keyLabel = C(base.keyLabel);
    Palette::keyMarkOnWhite = C(base.keyMarkOnWhite);
    Palette::popupBackground = C(base.popupBackground);
    Palette::popupHighlight = C(base.popupHighlight);
    // The role array sets the loop's bound, so fxRows must have at least as many entries.
    for (size_t i = 0; i < Palette::fxRowColours.size(); ++i)
        Palette::fxRowColours[i] = C(base.fxRows[i]);
    Palette::laneLabel = C(base.laneLabel);
}

// Static initialisation gives the dark palette; it runs once, before the first read of a role in
// this library's own static initialisers is possible, because the roles below are defined first.
bool writeDarkAtStart()
{
    write(dark, false);
    return true;
}
} // namespace

// Starts as 0, which matches the dark colours written at start.
int ThemeMode = 0;

juce::Colour Palette::windowBackground;
juce::Colour Palette::panel;
juce::Colour Palette::surface;
juce::Colour Palette::surfaceRaised;
juce::Colour Palette::outline;
juce::Colour Palette::outlineStrong;
juce::Colour Palette::laneGrid;
juce::Colour Palette::meterTrack;
juce::Colour Palette::textPrimary;
juce::Colour Palette::textSecondary;
juce::Colour Palette::textMuted;
juce::Colour Palette::textFaint;
juce::Colour Palette::accent;
juce::Colour Palette::textOnAccent;
juce::Colour Palette::accentSoft;
juce::Colour Palette::accentText;
juce::Colour Palette::danger;
juce::Colour Palette::warning;
juce::Colour Palette::laneAccent;
juce::Colour Palette::laneAccentMuted;
juce::Colour Palette::laneAccentBright;
juce::Colour Palette::keyWhite;
juce::Colour Palette::keyWhiteHover;
juce::Colour Palette::keyBlack;
juce::Colour Palette::keyBlackHover;
juce::Colour Palette::keyLabel;
juce::Colour Palette::keyMarkOnWhite;
juce::Colour Palette::popupBackground;
juce::Colour Palette::popupHighlight;
std::array<juce::Colour, 4> Palette::fxRowColours;
juce::Colour Palette::laneLabel;

namespace
{
// This must stay below the role definitions. Initialisation within one source file follows the
// order of definition, so a write placed higher could be undone when the roles were initialised
// after it.
[[maybe_unused]] const bool darkAtStart = writeDarkAtStart();
}

void applyTheme(int mode)
{
    // The mode is stored as given: 2 stays 2 and gets the dark table. lightThemeApplied also
    // compares with 1, so the two agree.
    ThemeMode = mode;
    if (mode == 1)
        write(light, true);
    else
        write(dark, false);
}
} // namespace quillon::theme
