#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// Fills the component with its own part of its parent's panel gradient, so that children stacked
// in a panel continue its gradient without a seam. Without a parent of some height: plain panel.
void fillPanelSlice(juce::Graphics& g, juce::Component& component);
} // namespace quillon::theme
