#pragma once

#include <vector>

#include "patterns/FillKind.h"
#include "patterns/MotionTemplate.h"

namespace quillon
{
class LockGenContext;

// The one-bar factory fill motion behind a template fill, or nullptr for a ramp fill (or when the
// factory list has no such motion, in which case the kind is never offered).
const motion::Template* findFillTemplate(FillKind kind);

// How many bars of the window get a fill: one more per density level, at least one at High
// tension, never more than the window has.
int fillBarCount(int densityLevel, int tensionLevel, int bars) noexcept;

// The bar numbers (1..bars) that get a fill, in the order they are filled: the most important
// bars, the last bar coming last. Always draws the bar ranking.
std::vector<int> pickFillBars(LockGenContext& context);

// The fills of a run, each further fill repeating or varying the one before, then at High tension
// perhaps a pitch fill on the KICK in the last bar.
void addFills(LockGenContext& context);
} // namespace quillon
