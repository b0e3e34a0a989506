#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quillon::theme
{
// The editor's three typefaces, Roboto Condensed built into the program (its Medium weight stands
// in for SemiBold), made on first use and kept until the process ends. Message thread only.
struct Fonts
{
    static juce::Typeface::Ptr regularTypeface();
    static juce::Typeface::Ptr semiBoldTypeface();
    static juce::Typeface::Ptr boldTypeface();

    static juce::Font regular(float height, float extraKerning = 0.0f);
    static juce::Font semiBold(float height, float extraKerning = 0.0f);
    static juce::Font bold(float height, float extraKerning = 0.0f);
};
} // namespace quillon::theme
