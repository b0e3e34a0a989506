#pragma once

#include <array>

#include "model/Sizes.h"

namespace quillon
{
// Per track, the current value of each lock parameter taken from the host parameters, in lock
// order and lock units. Low, Mid and High have no host parameter and read 0.
using LockBaseTable = std::array<std::array<float, kNumLockParameters>, kNumTracks>;

// One parameter's column of the table: every track's value (param clamped to 0..14).
std::array<float, kNumTracks> basesOfParameter(const LockBaseTable& bases, int param);
} // namespace quillon
