/*
 * Draws the selection of a lane view by clipping the step range to the shown bar and turning each
 * selected band into an edge marker and, if the range meets the bar, a frame.
 */
#include "ui/lanes/LaneSelectionPainting.h"

#include <algorithm>

#include "ui/lanes/StepGridCells.h"
#include "ui/lanes/LaneColumns.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
void paintLaneSelection(juce::Graphics& g, float viewWidth, const std::vector<std::pair<float, float>>& selectedBands,
                        int bar, std::pair<int, int> stepRange)
{
    const int barStart = bar * 16;
    // In bar 1 the range (20, 40) becomes columns 4 to 15. In bar 0 it becomes 20 to 15, an empty
    // span, so inBar is false and only the markers appear.
    const int firstColumn = std::max(stepRange.first, barStart) - barStart;
    const int lastColumn = std::min(stepRange.second, barStart + 16) - barStart - 1;
    const bool inBar = firstColumn <= lastColumn && firstColumn <= 15 && lastColumn >= 0;
    const float left = inBar ? lanecolumns::columnX(viewWidth, firstColumn) : 0.0f;
    const float right = inBar ? lanecolumns::columnX(viewWidth, lastColumn) + lanecolumns::cellWidth(viewWidth) : 0.0f;

    std::vector<juce::Rectangle<float>> frames;
    g.setColour(theme::Palette::laneLabel);
    for (const auto& [top, height] : selectedBands)
    {
        g.fillRect(juce::Rectangle<float>(0.0f, top + 2.0f, 2.0f, std::max(height - 4.0f, 0.0f)));
        if (inBar)
            frames.push_back(juce::Rectangle<float>(left - 2.0f, top - 2.0f, std::max(right - left + 4.0f, 0.0f),
                                                    std::max(height + 4.0f, 0.0f)));
    }
    paintStepGrid(g, frames);
}
} // namespace quillon
