#pragma once

#include <cstdint>

#include "patterns/LockGenContext.h"

namespace quillon
{
// The generated parameter locks of one beat: inside the loop window [start, start + length) every
// parameter a track shows and that is not held is made anew from the gestures the levels and the
// style call for; everything else keeps its locks from current. Locks land only on hits. density
// and tension are 0 (Low), 0.5 (Mid) or 1 (High); style is 1 for Hip-Hop, 2 for Techno, else 0.
// The same inputs and seed always give the same block. out may be current itself.
void generateLocks(locks::Lane& out, const locks::Lane& current, int start, int length, const LockBaseTable& base,
                   const TrackHitLists& hits, float density, float tension, uint32_t seed, const HeldLockParams& held,
                   int style, const ShownLockParams& shown);
} // namespace quillon
