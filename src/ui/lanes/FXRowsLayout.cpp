/*
 * Maps points in the FX rows' view to rows, step columns and label areas, and rows and columns
 * back to cell rectangles, from nothing but the view's width and height.
 */
#include "ui/lanes/FXRowsLayout.h"

#include <cmath>

#include "ui/lanes/LaneColumns.h"

namespace quillon
{
int FXRowsLayout::rowAt(float y) const
{
    const float pitch = rowPitch();
    // The pitch works out as height / 4, so it is zero when the height is; the negated test also
    // catches NaN.
    if (! (pitch > 0.0f))
        return -1;
    // floor puts a y just above the view in row -1, where a plain cast would give row 0. At height
    // 132 the pitch is 33, and y 70 gives row 2.
    return (int) std::floor(y / pitch);
}

int FXRowsLayout::columnAt(float x) const { return lanecolumns::columnAt(width, x); }

juce::Rectangle<float> FXRowsLayout::cell(int row, int column) const
{
    return { lanecolumns::columnX(width, column), rowTop(row), lanecolumns::cellWidth(width), rowHeight() };
}

FXRowArea FXRowsLayout::areaAt(juce::Point<float> point) const
{
    const int row = rowAt(point.y);
    if (row < 0 || row > 3)
        return FXRowArea::none;
    if (point.x >= lanecolumns::labelWidth)
        return FXRowArea::cells;

    const float cy = rowCentre(row);
    const auto within = [&](float x0, float x1, float halfHeight) {
        return point.x >= x0 && point.x < x1 && point.y >= cy - halfHeight && point.y < cy + halfHeight;
    };
    // The hold pin overlaps the arrow's area and wins there.
    if (within(1.0f, 19.0f, 9.0f))
        return FXRowArea::dot;
    if (within(82.0f, 104.0f, 11.0f))
        return FXRowArea::hold;
    if (within(99.0f, 120.0f, 11.0f))
        return FXRowArea::pick;
    return FXRowArea::name;
}
} // namespace quillon
