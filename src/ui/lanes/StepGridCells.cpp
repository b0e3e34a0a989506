/*
 * Draws a selection highlight over a list of cell rectangles. The cells are sorted by top edge,
 * then each is compared with the last rectangle collected and either joined to it or added as a
 * new one; the painter fills and outlines every rectangle that results. The sort reorders the
 * caller's list, so indices into it do not survive a call.
 */
#include "ui/lanes/StepGridCells.h"

#include <algorithm>
#include <cmath>

#include "ui/shell/theme/Palette.h"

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
            const bool sameColumn =
                std::abs(cell.getX() - last.getX()) < 0.5f && std::abs(cell.getRight() - last.getRight()) < 0.5f;
            // The limit scales with the cell: at height 20 a gap of 10 joins and one of 13 does
            // not. Overlapping cells have a negative gap and join too.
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

void paintStepGrid(juce::Graphics& g, std::vector<juce::Rectangle<float>>& cells)
{
    const float dashes[] = { 4.0f, 3.0f };
    for (const auto& area : mergeStepGridCells(cells))
    {
        g.setColour(theme::Palette::textPrimary.withAlpha((juce::uint8) 0x0d));
        g.fillRoundedRectangle(area, 4.0f);

        juce::Path outline, dashed;
        outline.addRoundedRectangle(area.getX() + 0.5f, area.getY() + 0.5f, std::max(area.getWidth() - 1.0f, 0.0f),
                                    std::max(area.getHeight() - 1.0f, 0.0f), 4.0f);
        juce::PathStrokeType(1.25f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createDashedStroke(dashed, outline, dashes, 2);
        g.setColour(theme::Palette::laneLabel);
        g.fillPath(dashed);
    }
}
} // namespace quillon
