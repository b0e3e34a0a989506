/*
 * Picks the base row of each track when the edit runs and leaves the writing to motion::apply.
 */
#include "patterns/MotionOp.h"

#include <algorithm>

#include "patterns/MotionApply.h"

namespace quillon
{
locks::LockEdit motionOp(const motion::Template& motion, int start, const LockBaseTable& bases)
{
    const motion::Template copy = motion;

    return [copy, start, bases](locks::Lane& lanes, int track, const std::vector<int>& steps) {
        // The clamp only keeps this lookup in range; motion::apply still gets the original track
        // number and ignores a bad one.
        const auto& base = bases[(size_t) std::clamp(track, 0, kNumTracks - 1)];
        motion::apply(copy, start, base)(lanes, track, steps);
    };
}
} // namespace quillon
