#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quillon::theme
{
// A themed panel: a soft vertical gradient of `panel`, a highlight along the top edge on panels
// at least 6 px high, and an `outline` border.
void drawPanel(juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius);

// The colours at the top and the bottom of a panel's gradient in the current theme.
juce::Colour panelGradientTop();
juce::Colour panelGradientBottom();

// A raised surface of `base` at the context's origin, (0.5, 0.5, width, height): the same gradient
// and top highlight as a panel, without an outline.
void fillRaised(juce::Graphics& g, juce::Colour base, float width, float height, float cornerRadius);
} // namespace quillon::theme
