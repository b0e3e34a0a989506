/*
 * Checks the lock value that a motion curve gives at a step, for a given knob value of the track.
 * Factory curves and small hand-made ones are run through lockValueAt(), and the stored code is
 * compared directly or with encodeLockValue(). The cases cover ramps, held points, gaps, relative
 * curves and positions outside the points.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/LockParameters.h"
#include "patterns/MotionFixtures.h"

namespace quillon
{
using test::factoryMotion;

namespace
{
// A point with this value is a gap: steps on it, and on a ramp into or out of it, get no lock.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
using locks::encodeLockValue;
using locks::kLockDecay;
using locks::kLockFilter;
using locks::kLockPan;
using locks::kLockPitch;
using locks::kLockVolume;

struct ValueCase
{
    const char* what;
    motion::Curve curve;
    int position;
    float base;
    // The stored code, where 0 means no lock. Real locks start at 1, the parameter's minimum, and
    // 255 is the top of the range.
    int expected;
};
} // namespace

TEST(MotionCurve, LockValueAtFollowsPointsHoldsAndDeadZones)
{
    const auto& riser = factoryMotion("Riser", 4).curves[0];
    const auto& drift = factoryMotion("Drift", 2).curves[0];
    const auto& gate = factoryMotion("Gate 8ths", 1).curves[0];
    // Added to a base of 6, -24 would be an audible -18 dB, yet it must stay silence. The point
    // just above it, -23.5, is added to the base as usual.
    const motion::Curve relativeVolume { kLockVolume, true, false, { { 0, -24 }, { 2, -23.5f } } };
    const motion::Curve filterAt0 { kLockFilter, false, false, { { 0, 0 } } };
    const motion::Curve relativeFilterAt0 { kLockFilter, true, false, { { 0, 0 } } };
    const motion::Curve gap { kLockPan, false, false, { { 0, 0.5f }, { 4, kNaN }, { 8, -0.5f } } };
    const motion::Curve emptyRelative { kLockVolume, true, false, {} };
    const motion::Curve emptyAbsolute { kLockDecay, false, false, {} };
    // 22 is beyond the parameter table; the expected value is encoded with 14, the last row.
    const motion::Curve outOfRange { 22, false, false, { { 0, 0.5f } } };
    const motion::Curve steps { kLockPan, false, true, { { 2, 0.2f }, { 6, 0.6f } } };

    // Riser climbs 12 semitones over 63 steps: step 2 gives 12 * 2 / 63 = 0.38, which counts as no
    // change, and step 3 gives 0.57, which becomes a whole semitone. At its end a base of -5 gives
    // -5 + 12 = 7.
    const ValueCase cases[] = {
        { "riser start is inside the dead zone", riser, 0, 0.0f, 0 },
        { "riser phase 2 (0.38) still inside", riser, 2, 0.0f, 0 },
        { "riser phase 3 (0.57) snaps to +1", riser, 3, 0.0f, encodeLockValue(kLockPitch, 1.0f) },
        { "riser end is +12", riser, 63, 0.0f, 255 },
        { "riser past its last point keeps +12", riser, 70, 0.0f, 255 },
        { "riser adds to the base", riser, 63, -5.0f, encodeLockValue(kLockPitch, 7.0f) },
        { "drift 2 bars, phase 31 just short of -0.7", drift, 31, 0.0f, encodeLockValue(kLockPan, -0.61f) },
        { "drift middle", drift, 16, 0.0f, encodeLockValue(kLockPan, 0.7f) },
        { "gate open step has no lock", gate, 0, 0.0f, 0 },
        { "gate closed step is silence", gate, 2, 0.0f, 1 },
        { "gate holds through the closed pair", gate, 3, 0.0f, 1 },
        { "-24 is silence even on a loud track", relativeVolume, 0, 6.0f, 1 },
        { "-23.5 on a track at 0 dB is -23.5 dB", relativeVolume, 2, 0.0f, 5 },
        { "absolute Filter at 0 is a lock at 0", filterAt0, 5, 0.0f, 128 },
        { "relative Filter at 0 is no lock", relativeFilterAt0, 5, 0.3f, 0 },
        { "point before a gap", gap, 0, 0.0f, encodeLockValue(kLockPan, 0.5f) },
        { "ramp into a gap", gap, 2, 0.0f, 0 },
        { "on the gap", gap, 4, 0.0f, 0 },
        { "ramp out of a gap", gap, 6, 0.0f, 0 },
        { "point after a gap", gap, 8, 0.0f, encodeLockValue(kLockPan, -0.5f) },
        { "relative curve without points", emptyRelative, 3, 0.0f, 0 },
        { "absolute Decay without points is its minimum", emptyAbsolute, 3, 0.5f, 1 },
        { "parameter past the table reads the last row", outOfRange, 0, 0.0f, encodeLockValue(14, 0.5f) },
        { "held curve before its first point takes the first", steps, 0, 0.0f, encodeLockValue(kLockPan, 0.2f) },
        { "held curve between points keeps the earlier", steps, 5, 0.0f, encodeLockValue(kLockPan, 0.2f) },
        { "held curve on a point takes it", steps, 6, 0.0f, encodeLockValue(kLockPan, 0.6f) },
    };

    for (const auto& c : cases)
        EXPECT_EQ((int) c.curve.lockValueAt(c.position, c.base), c.expected) << c.what;
}

TEST(MotionCurve, DriftEndsJustShortOfItsStart)
{
    const auto& drift = factoryMotion("Drift", 2).curves[0];
    // Drift goes from -0.7 at step 0 to 0.7 at step 16. Falling back at the same rate gives 0.7 -
    // 15 * 0.0875 = -0.6125 at step 31, stored as -0.61, so the loop does not play its start value
    // twice.
    EXPECT_FLOAT_EQ(locks::decodeLockValue(kLockPan, drift.lockValueAt(31, 0.0f)), -0.61f);
    EXPECT_FLOAT_EQ(locks::decodeLockValue(kLockPan, drift.lockValueAt(0, 0.0f)), -0.7f);
}
} // namespace quillon
