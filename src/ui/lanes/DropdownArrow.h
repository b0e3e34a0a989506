#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quillon
{
// The small filled triangle after a drop-down's text: 9 px wide, 6 px high, pointing down, with
// its top-left corner at `topLeft`.
void drawDropdownArrow(juce::Graphics& g, juce::Colour colour, juce::Point<float> topLeft);
} // namespace quillon
