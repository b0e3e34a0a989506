/*
 * Turns a stretch of one track's lock bytes back into curves by decoding each parameter step by
 * step and keeping only the points where the value changes.
 */
#include "patterns/MotionFromLocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/LockParameters.h"

namespace quillon
{
namespace
{
// NaN never equals itself, so without the first test each step in an unlocked run would add a
// point of its own.
bool sameValue(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
} // namespace

motion::Template motionFromLocks(const locks::Lane& lanes, int track, int firstStep, int bars,
                                 const std::array<float, kNumLockParameters>& baseValues)
{
    motion::Template motion;
    motion.group = "USER";
    motion.bars = bars;
    if (track < 0 || track >= kNumTracks)
        return motion;

    const float noLock = std::numeric_limits<float>::quiet_NaN();
    const float volumeFloor = locks::lockParameter(locks::kLockVolume).min;
    for (int p = 0; p < kNumLockParameters; ++p)
    {
        motion::Curve curve;
        curve.param = p;
        curve.relative = p == locks::kLockPitch || p == locks::kLockVolume;
        curve.hold = true;
        bool anyLock = false;
        for (int i = 0; i < bars * kStepsPerBar; ++i)
        {
            const int step = firstStep + i;
            const bool inPad = step >= 0 && step < kNumSteps;
            const uint8_t byte = inPad ? lanes[track][p][step] : locks::kNoLock;
            float y = noLock;
            if (byte != locks::kNoLock)
            {
                anyLock = true;
                y = locks::decodeLockValue(p, byte);
                // With a base of 5, a lock of 8 is stored as 3, and Curve::lockValueAt adds the
                // base of the track it is applied to.
                if (curve.relative && ! (p == locks::kLockVolume && y <= volumeFloor))
                    y -= baseValues[(size_t) p];
            }
            // Locks of 5, 5, none and 5 give points at x 0, 2 and 3. The first step adds a point
            // even when unlocked, so a kept curve starts at 0.
            if (curve.points.empty() || ! sameValue(y, curve.points.back().y))
                curve.points.push_back({ (float) i, y });
        }
        if (anyLock)
            motion.curves.push_back(std::move(curve));
    }
    return motion;
}
} // namespace quillon
