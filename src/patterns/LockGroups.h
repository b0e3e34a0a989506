#pragma once

#include <vector>

namespace quillon
{
// Tracks that the lock generator moves together, with how often each is picked for a gesture and
// for a fill. CRASH is in no group, so generated locks never touch it.
struct LockGroup
{
    std::vector<int> tracks; // the first track decides which gestures suit the group
    double weight = 0.0;
    double fillWeight = 0.0;
};

inline constexpr int kNumLockGroups = 10;

std::vector<LockGroup> makeLockGroups();

// The fixed table, built on the first call and read-only afterwards.
const std::vector<LockGroup>& lockGroups();

// The first track of the group, or -1 for a group outside the table.
int firstTrackOfLockGroup(int group);
} // namespace quillon
