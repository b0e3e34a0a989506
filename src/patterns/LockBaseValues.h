#pragma once

#include <array>

#include "model/Sizes.h"

class Parameters;

namespace quillon
{
// Per track, the current value of each lock parameter taken from the host parameters, in lock
// order and lock units. Low, Mid and High have no host parameter and read 0.
using LockBaseTable = std::array<std::array<float, kNumLockParameters>, kNumTracks>;

LockBaseTable readLockBases(const Parameters& parameters);
} // namespace quillon
