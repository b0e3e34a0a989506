#pragma once

#include <array>

#include "model/LockTypes.h"
#include "patterns/MotionTemplate.h"

namespace quillon
{
// A user motion ("USER", no name yet) of `bars` bars holding the track's locks from firstStep on:
// one hold curve per parameter that has a lock there, a point wherever the value changes, "no
// lock" beyond step 127. Pitch and Volume are saved relative to the track's current value
// (baseValues, lock order), except that Volume at its floor stays the absolute floor.
motion::Template motionFromLocks(const locks::Lane& lanes, int track, int firstStep, int bars,
                                 const std::array<float, kNumLockParameters>& baseValues);
} // namespace quillon
