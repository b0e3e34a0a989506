#pragma once

#include <array>
#include <vector>

#include "model/LockSlotTable.h"
#include "model/LockTypes.h"

namespace quillon
{
// The window of length steps from startStep: window step i takes pad step startStep + i when that
// lies in 0..127, else 0; steps at and past length are 0. out may be lanes itself.
void sliceBeatLocks(locks::Lane& out, const locks::Lane& lanes, int startStep, int length);

// Every cell that differs, track by track, then parameter, then ascending step, with the value of after.
void diffLocks(std::vector<LockChange>& out, const locks::Lane& before, const locks::Lane& after);

// Sets the changed cells in list order (a later change of a cell wins). Changes outside the block are
// skipped, and so is a lock (non-zero value) of a parameter that none of the track's lanes shows:
// such a lock could never be seen or erased. Clearing (0) is accepted everywhere.
void applyLockChangesToLanes(locks::Lane& lanes, const std::vector<LockChange>& changes, const LockSlotTable& slots);

// proposed with every row of a held track or held parameter taken from previous.
void keepHeldLockRows(locks::Lane& out, const locks::Lane& previous, const locks::Lane& proposed,
                      const std::array<bool, kNumTracks>& heldTracks,
                      const std::array<bool, kNumLockParameters>& heldParams);
} // namespace quillon
