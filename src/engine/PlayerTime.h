#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/BeatRecord.h"

// Tick arithmetic shared by the Player's sources.
namespace quillon::engine::playertime
{
inline constexpr double bar = (double) kTicksPerBar;
inline constexpr double quarter = (double) kTicksPerQuarter;

// std::floor and std::round, exactly (sign of zero included), without a library call: the
// sequencer runs them for every sample. From 2^52 up every double is a whole number already.
inline constexpr double wholeNumbersFrom = 4503599627370496.0;

inline double floorOf (double x) noexcept
{
    if (! (std::abs (x) < wholeNumbersFrom))
        return x;
    double t = (double) (int64_t) x; // toward zero
    if (t > x)
        t -= 1.0;
    return std::copysign (t, x);
}

inline double roundOf (double x) noexcept
{
    if (! (std::abs (x) < wholeNumbersFrom))
        return x;
    double t = (double) (int64_t) x;
    const double rest = x - t; // exact
    if (rest >= 0.5)
        t += 1.0;
    else if (rest <= -0.5)
        t -= 1.0;
    return std::copysign (t, x);
}

// Positions are snapped to 2^-20 tick, far below a sample, so that a hit lying exactly on a sample
// fires on that sample however the host cuts time into blocks.
inline constexpr double grid = 1048576.0;
inline double snap (double ticks) noexcept { return roundOf (ticks * grid) / grid; }

inline int64_t barOf (double ticks) noexcept { return (int64_t) floorOf (ticks / bar); }

// A record's step length: that of its first track.
inline int stepTicksOf (const BeatRecord& r) noexcept
{
    return r.tracks.empty() ? (int) kTicksPerStep : std::max (1, r.tracks[0].stepTicks);
}
} // namespace quillon::engine::playertime
