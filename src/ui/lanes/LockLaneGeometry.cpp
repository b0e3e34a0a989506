/*
 * Places the lock lanes and their header controls in pixels, computed afresh from the view size
 * and the box passed in.
 */
#include "ui/lanes/LockLaneGeometry.h"

namespace quillon
{
LaneBox LockLaneGeometry::lane(int position) const noexcept
{
    // 36 is the 32 px above the lanes plus 4 px below, 24 the three gaps of 8 px. A height of 300
    // gives lanes of 60 px with tops at 32, 100, 168 and 236.
    const float laneHeight = (height - 36.0f - 24.0f) / 4.0f;
    return { 32.0f + (float) position * (laneHeight + 8.0f), laneHeight };
}

juce::Point<float> LockLaneGeometry::chevronAnchor(const LaneBox& box, bool zoomed, float nameWidth) const noexcept
{
    if (zoomed)
        return { 8.0f + nameWidth + 5.0f, 38.0f };
    return { 24.0f + nameWidth + 5.0f, box.centre() - 3.0f };
}

juce::Rectangle<float> LockLaneGeometry::chevronHitBox(const LaneBox& box, bool zoomed, float nameWidth) const noexcept
{
    // This equals the zoomed anchor less 6 px on both axes, so the two must be changed together.
    if (zoomed)
        return { nameWidth + 7.0f, 32.0f, 21.0f, 18.0f };
    const auto anchor = chevronAnchor(box, zoomed, nameWidth);
    return { anchor.x - 6.0f, anchor.y - 6.0f, 21.0f, 18.0f };
}

juce::Rectangle<float> LockLaneGeometry::zoomButton(const LaneBox& box, bool zoomed) const noexcept
{
    return zoomed ? juce::Rectangle<float>(6.0f, 54.0f, 20.0f, 20.0f)
                  : juce::Rectangle<float>(105.0f, box.centre() - 9.0f, 18.0f, 18.0f);
}

juce::Rectangle<float> LockLaneGeometry::holdButton(const LaneBox& box, bool zoomed) const noexcept
{
    return zoomed ? juce::Rectangle<float>(28.0f, 54.0f, 20.0f, 20.0f)
                  : juce::Rectangle<float>(85.0f, box.centre() - 9.0f, 18.0f, 18.0f);
}
} // namespace quillon
