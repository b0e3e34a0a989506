/*
 * Joins vertically neighbouring rectangles of one column into taller ones. Sorting by top reorders
 * the caller's vector too, and each cell is compared with the last merged one only, so a cell of
 * another column in between ends the run.
 */
#include "ui/beateditor/StepGridCells.h"

#include <algorithm>
#include <cmath>

namespace quillon
{
std::vector<juce::Rectangle<float>> mergeStepGridCells(std::vector<juce::Rectangle<float>>& cells)
{
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.getY() < b.getY(); });

    std::vector<juce::Rectangle<float>> merged;
    for (const auto& cell : cells)
    {
        if (! merged.empty())
        {
            auto& last = merged.back();
            const bool sameColumn = std::abs(cell.getX() - last.getX()) < 0.5f
                                 && std::abs(cell.getRight() - last.getRight()) < 0.5f;
            // Cells 10 high at y 0 and 15 leave a gap of 5, within the allowed 6, and become one
            // from 0 to 25.
            const float gap = cell.getY() - last.getBottom();
            if (sameColumn && gap <= 0.6f * cell.getHeight())
            {
                if (last.isEmpty())
                    last = cell;
                else if (! cell.isEmpty())
                    last = last.getUnion(cell);
                continue;
            }
        }
        merged.push_back(cell);
    }
    return merged;
}
} // namespace quillon
