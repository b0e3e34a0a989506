#pragma once

#include "patterns/MotionTemplate.h"

namespace quillon::motion
{
enum LfoShape : int
{
    lfoCosine = 0, // low at the cycle's ends, high in the middle
    lfoRising,
    lfoFalling,
    lfoTriangle
};

// One cycle of an LFO over bars bars as a one-curve template named "LFO": a point on every step
// from 0 to 16 * bars, between low and high, started phaseOffset (0..1) of a cycle in. Pitch values
// are whole semitones.
Template makeLfoTemplate(int param, int shape, int bars, bool relative, float low, float high, float phaseOffset);
} // namespace quillon::motion
