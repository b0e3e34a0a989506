#pragma once

#include <array>
#include <vector>

#include "model/LockTypes.h"
#include "model/Sizes.h"

// The lock-edit catalogue. Each factory captures its settings by value and returns an edit of one
// track's cells at its selected steps. Humanize and randomize draw from a std::mt19937 seeded with
// track * 977 + seed + param, so one seed gives the same locks on every run.
namespace quillon::locks
{
// One value per track, in the parameter's own units.
using TrackBases = std::array<float, kNumTracks>;

// Removes the locks of param, or of every parameter when param is below 0.
LockEdit clear(int param);

// Moves each step's lock (or base[track] where there is none) by uniform noise of at most
// amount times the parameter's range; every selected step ends up locked.
LockEdit humanize(int param, float amount, unsigned seed, const TrackBases& base);

// Writes a lock drawn from the parameter's row of kLockRandomizeRanges.
LockEdit randomize(int param, unsigned seed);

// Runs the edits in order on the same block, so they commit as one change.
LockEdit combine(std::vector<LockEdit> edits);
} // namespace quillon::locks
