#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// A drawable icon and the colour its paths carry now (white after makeIcon). Recolouring is lazy:
// an icon drawn twice in one colour is only recoloured once.
struct SvgIcon
{
    std::unique_ptr<juce::Drawable> drawable;
    juce::Colour colour { 0xffffffffu };

    SvgIcon() = default;
    explicit SvgIcon(const char* svgBody);

    // Draws centred within `area`, keeping its aspect ratio, rotated by `angle` about the area's
    // centre. A missing drawable draws nothing.
    void draw(juce::Graphics& g, juce::Colour wanted, juce::Rectangle<float> area, float angle = 0.0f);
};
} // namespace quillon::theme
