#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

namespace quillon
{
// The rectangles a step-selection highlight draws for a list of cells: the cells sorted by their
// top edge (in place), and cells that stack in one column with at most 0.6 of a cell's height
// between them merged into one.
std::vector<juce::Rectangle<float>> mergeStepGridCells(std::vector<juce::Rectangle<float>>& cells);

// Draws the selection highlight over the cells (merged as above): a faint fill and a dashed
// outline. Sorts `cells` in place.
void paintStepGrid(juce::Graphics& g, std::vector<juce::Rectangle<float>>& cells);
} // namespace quillon
