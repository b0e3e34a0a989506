#include "ui/lanes/FXSequencerView.h"

#include <algorithm>

#include "ui/lanes/LaneViewPainting.h"

namespace quillon
{
void FXSequencerView::reload(int newBeat, int newBar)
{
    beat = newBeat;
    bar = newBar;
    repaint();
}

void FXSequencerView::focusRow(int row)
{
    if (row < 0 || row >= kNumFXRows)
        return;
    currentRow = row;
    repaint();
    if (onRowFocused)
        onRowFocused(row, rowPreset[(size_t) row]);
}

void FXSequencerView::setRowPreset(int row, int preset)
{
    if (row < 0 || row >= kNumFXRows)
        return;
    rowPreset[(size_t) row] = std::clamp(preset, 0, 3);
    repaint();
}

void FXSequencerView::paint(juce::Graphics& g)
{
    paintLaneColumns(g, getLocalBounds().toFloat(), playheadStep, "FX");
}
} // namespace quillon
