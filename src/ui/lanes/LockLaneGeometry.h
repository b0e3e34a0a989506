#pragma once

#include <juce_graphics/juce_graphics.h>

#include "ui/lanes/LaneColumns.h"

namespace quillon
{
// Where one lock lane sits: its top, its height and the vertical centre of its label.
struct LaneBox
{
    float top = 0.0f;
    float height = 0.0f;
    float centre() const noexcept { return top + height / 2.0f; }
};

// The layout of the lock lanes for a view size: the lanes' shared label column and sixteen step
// columns, the step strip at the top and four lanes below it, or one zoomed lane in their place.
struct LockLaneGeometry
{
    static constexpr float labelWidth = lanecolumns::labelWidth;

    float width = 0.0f;
    float height = 0.0f;

    float cellWidth() const noexcept { return lanecolumns::cellWidth(width); }
    float columnX(int column) const noexcept { return lanecolumns::columnX(width, column); }
    // The column under x: -1 in the label column, else the first whose cell (plus the gap) holds x.
    int stepAtX(float x) const noexcept { return lanecolumns::columnAt(width, x); }

    juce::Rectangle<float> stripCell(int column) const noexcept
    {
        return { columnX(column), 4.0f, cellWidth(), 20.0f };
    }
    // The lane at position 0..3 among four, or the zoomed lane.
    LaneBox lane(int position) const noexcept;
    LaneBox zoomedLane() const noexcept { return { 32.0f, height - 36.0f }; }
    juce::Rectangle<float> cell(const LaneBox& box, int column) const noexcept
    {
        return { columnX(column), box.top, cellWidth(), box.height };
    }

    // Header targets of a lane; nameWidth is the width of its name in its label font.
    juce::Point<float> chevronAnchor(const LaneBox& box, bool zoomed, float nameWidth) const noexcept;
    juce::Rectangle<float> chevronHitBox(const LaneBox& box, bool zoomed, float nameWidth) const noexcept;
    juce::Rectangle<float> zoomButton(const LaneBox& box, bool zoomed) const noexcept;
    juce::Rectangle<float> holdButton(const LaneBox& box, bool zoomed) const noexcept;
};
} // namespace quillon
