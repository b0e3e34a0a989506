#pragma once

#include <utility>
#include <vector>

#include <juce_graphics/juce_graphics.h>

namespace quillon
{
// The selection overlay of a lane view (FX rows, parameter lanes): a marker at the left edge of
// every selected lane, given as its vertical band (top, height), and the dashed frame over the
// columns of the step range [first, end) that lie in the shown bar.
void paintLaneSelection(juce::Graphics& g, float viewWidth, const std::vector<std::pair<float, float>>& selectedBands,
                        int bar, std::pair<int, int> stepRange);
} // namespace quillon
