#pragma once

#include <optional>
#include <vector>

#include "model/SampleRegion.h"
#include "ui/instrument/ZeroSides.h"

namespace quillon::regiongestures
{
// What a press on the waveform takes hold of.
enum DragMode : int
{
    none = 0,
    startHandle = 1,
    endHandle = 2,
    sweep = 3,
};

inline constexpr float kInset = 4.0f; // the drawing area's margin on every side
inline constexpr float kGrabDistance = 6.0f; // a press this near a handle takes it
inline constexpr double kSnapSeconds = 0.005;
// Longer samples are drawn but never snapped: a full copy of them would be too large.
inline constexpr long long kMaxSnapFrames = 4194304;

// The drawing area's inner width and the mapping between positions 0..1 and x.
struct Geometry
{
    float innerWidth = 0.0f;

    static Geometry forWidth(int viewWidth) noexcept;
    float xFor(float position) const noexcept { return kInset + position * innerWidth; }
    float positionFor(float x) const noexcept;
};

// The handle a press at x takes; a tie between the two handles goes to the start.
DragMode grabAt(float x, const sample::Region& region, const Geometry& geometry) noexcept;

// The region a drag to `position` makes, clamped and with the flags kept; nothing when a sweep
// has not yet moved 0.005 from its anchor.
std::optional<sample::Region> dragTo(int mode, const sample::Region& region, float position,
                                     float sweepAnchor) noexcept;

// The nearest place within 5 ms of `position` where the signal crosses zero (a value at or below
// zero counting as one side), tested left before right at each distance, as a position 0..1.
// `position` itself when there is none, or fewer than two values.
float findZeroCrossing(const ZeroSides& samples, double sampleRate, float position) noexcept;

// The region after a release: the ends the gesture moved go to zero crossings, each only when it
// lies strictly inside 0..1; then the region rules apply.
sample::Region snapAfterDrag(int mode, const sample::Region& region, const ZeroSides& samples,
                             double sampleRate) noexcept;
} // namespace quillon::regiongestures
