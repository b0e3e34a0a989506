#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// A drop shadow rendered once per panel size and corner, so that painting a panel's owner only
// blits it. The owner sets `shadow` once and calls setBounds when the panel's rectangle or corner
// changes, then draws `image` at `imageOrigin`.
struct CachedShadow
{
    juce::DropShadow shadow;
    juce::Image image;
    juce::Point<int> imageOrigin;
    int imageWidth = 0;
    int imageHeight = 0;
    juce::Rectangle<float> bounds;
    float cornerRadius = 0.0f;

    void setBounds(juce::Rectangle<float> panelBounds, float panelCornerRadius);

    // True when the image is missing or was rendered for other bounds or another corner.
    bool needsRender(juce::Rectangle<float> panelBounds, float panelCornerRadius) const;

    // The owner's part of the contract: render when needed, then draw when the clip meets it.
    void draw(juce::Graphics& g, juce::Rectangle<float> panelBounds, float panelCornerRadius);
};
} // namespace quillon::theme
