#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The lane area's grid of sixteen columns with the playhead column marked, shared by the lane
// views until each draws its own content.
void paintLaneColumns(juce::Graphics& g, juce::Rectangle<float> area, int playheadStep, const juce::String& caption);
} // namespace quillon
