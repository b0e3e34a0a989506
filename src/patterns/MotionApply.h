#pragma once

#include <array>

#include "model/LockTypes.h"
#include "model/Sizes.h"
#include "patterns/MotionTemplate.h"

namespace quillon::motion
{
// One value per lock parameter, in lock order and the parameter's own units.
using BaseValues = std::array<float, kNumLockParameters>;

// A lock edit that writes the template's curves into the track's lanes at the selected steps. Steps
// before `start` wrap into the template; where a curve gives no lock the cell is cleared. The edit
// owns copies of everything it uses.
locks::LockEdit apply(Template motion, int start, BaseValues base);
} // namespace quillon::motion
