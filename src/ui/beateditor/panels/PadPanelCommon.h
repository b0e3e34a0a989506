#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The title row of the panels below the pads: the title in the secondary text colour, then, 12
// units further, the value in the accent colour in a box at most valueWidth wide. Returns the
// value's box.
juce::Rectangle<float> paintPanelHeader(juce::Graphics& g, int panelWidth, const juce::String& title,
                                        const juce::String& value, float valueWidth);

// Esc without a modifier key closes a panel; with one the key goes on to the parents.
bool isPlainEscape(const juce::KeyPress& key);
} // namespace quillon
