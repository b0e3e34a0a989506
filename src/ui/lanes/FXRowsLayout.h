#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quillon
{
// What a point of the FX rows' view is over.
enum class FXRowArea
{
    none, // outside rows 0..3
    dot, // the row's on/off dot
    hold, // its hold pin
    pick, // its effect-menu arrow
    name, // anything else of the label column
    cells // the step cells
};

// The geometry of the four FX rows in a view of the given size: rows 4 px from the top, 8 px
// apart, 4 px above the bottom; the step columns of lanecolumns.
struct FXRowsLayout
{
    float width = 0.0f;
    float height = 0.0f;

    float rowHeight() const { return (height - 32.0f) / 4.0f; }
    float rowPitch() const { return rowHeight() + 8.0f; }
    float rowTop(int row) const { return 4.0f + (float) row * rowPitch(); }
    float rowCentre(int row) const { return rowTop(row) + rowHeight() / 2.0f; }

    // floor(y / pitch): may lie outside 0..3, which callers ignore. A view without height has no rows.
    int rowAt(float y) const;
    int columnAt(float x) const;
    juce::Rectangle<float> cell(int row, int column) const;

    FXRowArea areaAt(juce::Point<float> point) const;
};
} // namespace quillon
