#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

namespace quillon::theme
{
// The current theme: 1 is light, anything else dark. Message thread only.
extern int ThemeMode;

// The colour of every role in the current theme. Views read a role when they paint and never
// keep it across a theme switch, which rewrites all of them at once (applyTheme).
struct Palette
{
    static juce::Colour windowBackground;
    static juce::Colour panel;
    static juce::Colour surface;
    static juce::Colour surfaceRaised;
    static juce::Colour outline;
    static juce::Colour outlineStrong;
    static juce::Colour laneGrid;
    static juce::Colour meterTrack;
    static juce::Colour textPrimary;
    static juce::Colour textSecondary;
    static juce::Colour textMuted;
    static juce::Colour textFaint;
    static juce::Colour accent;
    static juce::Colour textOnAccent;
    static juce::Colour accentSoft;
    static juce::Colour accentText;
    static juce::Colour danger;
    static juce::Colour warning;
    static juce::Colour laneAccent;
    static juce::Colour laneAccentMuted;
    static juce::Colour laneAccentBright;
    static juce::Colour keyWhite;
    static juce::Colour keyWhiteHover;
    static juce::Colour keyBlack;
    static juce::Colour keyBlackHover;
    static juce::Colour keyLabel;
    static juce::Colour keyMarkOnWhite;
    static juce::Colour popupBackground;
    static juce::Colour popupHighlight;
    static std::array<juce::Colour, 4> fxRowColours;
    static juce::Colour laneLabel;
};

// Stores the mode and writes every role for it: light for 1, dark for anything else.
void applyTheme(int mode);

// True while the light theme is applied.
inline bool lightThemeApplied() noexcept { return ThemeMode == 1; }
} // namespace quillon::theme
