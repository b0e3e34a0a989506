/*
 * Compares the player's own floor, round, grid snap and bar number with what the standard library
 * gives, to the last bit where the result is a double. One test goes through a table of awkward
 * values, the other walks along a timeline of sample positions that starts before zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/sequencer/PlayerTime.h"

namespace
{
using namespace quillon::engine::playertime;

// The same double, bit for bit (so -0 differs from 0 and NaN equals NaN).
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }
} // namespace

TEST(PlayerTime, FloorAndRoundGiveTheLibraryResultsBitForBit)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double values[] {
        // Halves, which std::round takes away from zero, stand beside their nearest neighbours.
        // 0.49999999999999994 + 0.5 comes to 1.0 in a double, so a floor of x + 0.5 would give 1
        // where the library gives 0. From 4503599627370496 (2^52) on, every double is a whole
        // number.
        0.0,
        -0.0,
        0.3,
        -0.3,
        0.5,
        -0.5,
        0.49999999999999994,
        -0.49999999999999994,
        1.0,
        -1.0,
        1.5,
        -1.5,
        2.5,
        -2.5,
        2.4999999999999996,
        -7.000000000000001,
        96000.5,
        -96000.5,
        1e15 + 0.5,
        -1e15 - 0.5,
        4503599627370495.5,
        -4503599627370495.5,
        4503599627370496.0,
        9007199254740993.0,
        1e300,
        -1e300,
        inf,
        -inf,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        123456789.123 * 1048576.0,
        -0.75 * 1048576.0 - 0.5,
    };

    for (const double x : values)
    {
        SCOPED_TRACE(testing::Message() << x);
        EXPECT_TRUE(sameBits(floorOf(x), std::floor(x))) << floorOf(x);
        EXPECT_TRUE(sameBits(roundOf(x), std::round(x))) << roundOf(x);
    }
}

TEST(PlayerTime, SnappedPositionsAndBarsMatchTheLibraryAlongATimeline)
{
    // Positions of every sample over ten minutes at an uneven tempo, shifted to start before 0.
    const double ticksPerSample = 131.0 / (44100.0 * 60.0) * quarter;
    // Steps of 997 samples check about 26,700 positions instead of 26.7 million.
    for (int64_t i = -200000; i < 26460000; i += 997)
    {
        const double ticks = -123456.789 + (double) i * ticksPerSample;
        ASSERT_TRUE(sameBits(snap(ticks), std::round(ticks * grid) / grid)) << i;
        ASSERT_EQ(barOf(ticks), (int64_t) std::floor(ticks / bar)) << i;
    }
}
