/*
 * Maps points in the PARAM view to lanes, columns and heights, gives the cell rectangles for
 * painting, and works out the value a lane shows or a draw gesture writes. The geometry depends on
 * width and height alone, so a layout made for an old view size gives wrong hits.
 */
#include "ui/lanes/StepParamsLayout.h"

#include <algorithm>

#include "ui/lanes/LaneColumns.h"

namespace quillon
{
int StepParamsLayout::laneAt(float y) const
{
    if (! (width > 0.0f))
        return -1;
    const float pitch = laneHeight() + 8.0f;
    // Each band starts 4 px above its lane and runs to the next: at a height of 352 the lanes are
    // 100 high and the bands run 28..136, 136..244 and 244..352, ends excluded.
    for (int k = 0; k < 3; ++k)
        if (y >= 28.0f + (float) k * pitch && y < 28.0f + (float) (k + 1) * pitch)
            return k;
    return -1;
}

int StepParamsLayout::nearestLane(float y) const
{
    if (y < 28.0f)
        return 0;
    const int lane = laneAt(y);
    return lane >= 0 ? lane : 2;
}

double StepParamsLayout::heightInLane(int lane, float y) const
{
    const double v = (double) (y - laneTop(lane)) / (double) laneHeight();
    return v < 0.0 ? 1.0 : 1.0 - std::min(v, 1.0);
}

int StepParamsLayout::columnAt(float x) const { return lanecolumns::columnAt(width, x); }

juce::Rectangle<float> StepParamsLayout::stepCell(int column) const
{
    return { lanecolumns::columnX(width, column), 4.0f, lanecolumns::cellWidth(width), 20.0f };
}

juce::Rectangle<float> StepParamsLayout::laneCell(int lane, int column) const
{
    return { lanecolumns::columnX(width, column), laneTop(lane), lanecolumns::cellWidth(width), laneHeight() };
}

int laneCurrentValue(stepedit::ParameterLane lane, const BeatEventV3& hit)
{
    switch (lane)
    {
        case stepedit::ParameterLane::velocity: return hit.velocity;
        case stepedit::ParameterLane::timing: return hit.offset;
        case stepedit::ParameterLane::ratchet: return hit.ratchet ? std::clamp(hit.ratchetCount, 2, 4) : 1;
    }
    return 0;
}

std::optional<int> laneDrawValue(stepedit::ParameterLane lane, const BeatEventV3& hit, double height, bool reset)
{
    // Tested before the reset, so a reset does not move a ratcheted hit either.
    if (lane == stepedit::ParameterLane::timing && hit.ratchet)
        return std::nullopt;
    if (! reset)
        return stepedit::laneValueFromHeight(lane, height);
    switch (lane)
    {
        case stepedit::ParameterLane::velocity: return 100;
        case stepedit::ParameterLane::timing: return 0;
        case stepedit::ParameterLane::ratchet: return 1;
    }
    return std::nullopt;
}
} // namespace quillon
