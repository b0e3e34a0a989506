#pragma once

#include <optional>

#include <juce_graphics/juce_graphics.h>

#include "model/BeatEvents.h"
#include "patterns/StepEditCatalogue.h"

namespace quillon
{
// The geometry of the PARAM tab in a view of the given size: a row of sixteen step cells at the
// top, then the Velocity, Timing and Ratchet lanes, 8 px apart, over the step columns of
// lanecolumns.
struct StepParamsLayout
{
    float width = 0.0f;
    float height = 0.0f;

    float laneHeight() const { return (height - 52.0f) / 3.0f; }
    float laneTop(int lane) const { return 32.0f + (float) lane * (laneHeight() + 8.0f); }
    // Presses count in the step row for 3 <= y < 25.
    static bool inStepRow(float y) { return y >= 3.0f && y < 25.0f; }
    // The lane whose band holds y; the 8 px gaps are shared by the two neighbours. -1 outside the
    // lanes, and always in a view without width.
    int laneAt(float y) const;
    // As laneAt, but above the lanes gives the first and below them the last.
    int nearestLane(float y) const;
    // How high y lies in the lane: 1 at its top and above, 0 at its bottom and below.
    double heightInLane(int lane, float y) const;
    int columnAt(float x) const;

    juce::Rectangle<float> stepCell(int column) const;
    juce::Rectangle<float> laneCell(int lane, int column) const;
};

// A column without a hit: velocity 0, ratchet count 2.
inline bool isEmptyCell(const BeatEventV3& cell) { return cell.velocity <= 0; }

// The value a lane shows for a hit: its velocity, its offset, or its ratchet count (1 without
// ratchets, else the count within 2..4).
int laneCurrentValue(stepedit::ParameterLane lane, const BeatEventV3& hit);

// The value a draw gesture writes on a hit at `height` in the lane (0 bottom .. 1 top), or the
// lane's reset value (velocity 100, offset 0, one hit). None for a hit whose timing a ratchet
// fixes.
std::optional<int> laneDrawValue(stepedit::ParameterLane lane, const BeatEventV3& hit, double height, bool reset);
} // namespace quillon
