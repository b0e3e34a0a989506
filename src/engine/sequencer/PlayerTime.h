#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/commands/BeatRecord.h"
#include "support/FastRounding.h"

// Tick arithmetic shared by the Player's sources.
namespace quillon::engine::playertime
{
inline constexpr double bar = (double) kTicksPerBar;
inline constexpr double quarter = (double) kTicksPerQuarter;

using quillon::floorOf;
using quillon::roundOf;

// Positions are snapped to 2^-20 tick, far below a sample, so that a hit lying exactly on a sample
// fires on that sample however the host cuts time into blocks.
inline constexpr double grid = 1048576.0;
inline double snap(double ticks) noexcept { return roundOf(ticks * grid) / grid; }

// Positions the sequencer plays, in ticks either side of 0: whole numbers of ticks are still exact
// there and every tick count fits an int64. A sample beyond them plays nothing.
inline constexpr double maxTicks = 4503599627370496.0;
inline bool isPlayableTick(double ticks) noexcept { return std::abs(ticks) < maxTicks; }

inline int64_t barOf(double ticks) noexcept { return (int64_t) floorOf(ticks / bar); }

// A record's step length: that of its first track.
inline int stepTicksOf(const BeatRecord& r) noexcept
{
    return r.tracks.empty() ? (int) kTicksPerStep : std::max(1, r.tracks[0].stepTicks);
}
} // namespace quillon::engine::playertime
