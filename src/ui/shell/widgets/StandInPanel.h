#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// Paints a themed panel with its title centred, for a view whose real contents are still to come,
// so the editor shows where it sits and what it will hold.
void paintStandInPanel(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title);
} // namespace quillon
