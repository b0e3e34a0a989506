#pragma once

#include "model/LockTypes.h"
#include "patterns/MotionTemplate.h"

class Parameters;

namespace quillon
{
// A lock edit that applies the motion to each track it runs on, relative curves taking that track's
// host parameter values as read now: moving a knob later does not change what the edit writes.
locks::LockEdit motionOp(const motion::Template& motion, int start, const Parameters& parameters);
} // namespace quillon
