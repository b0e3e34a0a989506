#pragma once

#include <cmath>
#include <cstdint>

#include "engine/TrackRecord.h"

// Tick arithmetic shared by the Player's sources.
namespace quillon::engine::playertime
{
inline constexpr double bar = (double) kTicksPerBar;
inline constexpr double quarter = (double) kTicksPerQuarter;

// Positions are snapped to 2^-20 tick, far below a sample, so that a hit lying exactly on a sample
// fires on that sample however the host cuts time into blocks.
inline constexpr double grid = 1048576.0;
inline double snap (double ticks) noexcept { return std::round (ticks * grid) / grid; }

inline int64_t barOf (double ticks) noexcept { return (int64_t) std::floor (ticks / bar); }
} // namespace quillon::engine::playertime
