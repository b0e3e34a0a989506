#pragma once

#include "model/LockTypes.h"
#include "patterns/LockBaseValues.h"
#include "patterns/MotionTemplate.h"

namespace quillon
{
// A lock edit that applies the motion to each track it runs on, relative curves taking that track's
// row of bases (the host parameter values read when the edit is made): moving a knob later does not
// change what the edit writes.
locks::LockEdit motionOp(const motion::Template& motion, int start, const LockBaseTable& bases);
} // namespace quillon
