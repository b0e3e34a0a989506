/*
 * Computes the rectangles of the panels' children from the panel size alone, without touching a
 * component. Buttons in the title row are placed from the right edge, so they keep their distance
 * to it at any width.
 */
#include "ui/beateditor/panels/PadPanelLayouts.h"

#include <algorithm>

namespace quillon
{
juce::Rectangle<int> panelHeaderRow(int w, int h) { return { 12, 7, w - 24, std::min(18, h - 7) }; }

SwingTracksLayout swingTracksLayout(int w, int h)
{
    SwingTracksLayout layout;
    layout.done = { w - 52, 8, 40, 16 };
    layout.none = { w - 98, 8, 40, 16 };
    layout.all = { w - 136, 8, 32, 16 };

    // 44 is two margins of 12 and five gaps of 4; 43 is 31 above, a gap of 4 and 8 below. A panel
    // of 400 x 143 gives cells of 59 x 50, with rows at y = 31 and 85.
    const int column = (w - 44) / 6;
    const int row = (h - 43) / 2;
    for (int t = 0; t < kNumTracks; ++t)
    {
        const int k = t % 6;
        layout.tracks[(size_t) t] = { 12 + k * (column + 4), t < 6 ? 31 : row + 35, column, row };
    }
    return layout;
}

MasterStripLayout masterStripLayout(int w, int h)
{
    MasterStripLayout layout;
    // With w = 300 and h = 100, inner is 276: the swing knob takes 12 to 94, the button 94 to 128,
    // and the other four knobs start at 134, each 38 wide.
    const int inner = w < 25 ? 0 : w - 24;
    const int swingColumn = std::min(inner, 116);
    const int editShare = std::min(inner, 34);
    const int knobHeight = std::max(h, 40) - 40;

    // The button is centred on the knobs' height: with h = 100 it spans y = 51 to 69, around 60.
    layout.edit = { swingColumn - editShare - (34 - editShare) / 2 + 12, (std::max(h, 40) - 58) / 2 + 30, 34, 18 };
    layout.knobs[0] = { 12, 30, swingColumn - editShare, knobHeight };

    const int gap = std::min(inner - swingColumn, 6);
    const int rest = inner - swingColumn - gap;
    const int quarter = rest / 4;
    int x = 12 + swingColumn + gap;
    const int right = 12 + inner;
    for (size_t k = 1; k < layout.knobs.size(); ++k)
    {
        // In a narrow strip the width falls to 0 instead of going negative.
        const int width = std::max(0, std::min(quarter, right - x));
        layout.knobs[k] = { x, 30, width, knobHeight };
        x += width;
    }
    return layout;
}

PadNotePanelLayout padNotePanelLayout(int w, int h)
{
    PadNotePanelLayout layout;
    layout.done = { w - 52, 8, 40, 16 };
    layout.learn = { w - 104, 8, 46, 16 };
    layout.resetAll = { w - 164, 8, 54, 16 };
    layout.octaveUp = { w - 192, 8, 22, 16 };
    layout.octaveDown = { w - 276, 8, 22, 16 };
    layout.keyboard = { 12, 31, std::max(0, w - 24), std::max(0, h - 39) };

    const int left = layout.octaveDown.getRight() + 2;
    layout.rangeLabel = { left, layout.octaveDown.getY(), std::max(0, layout.octaveUp.getX() - 4 - left), 16 };
    return layout;
}
} // namespace quillon
