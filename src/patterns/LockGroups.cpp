/*
 * Holds the fixed table of track groups that gestures and fills pick from by weight. It is built
 * once on first use and then shared by reference, so callers may keep references to its rows.
 */
#include "patterns/LockGroups.h"

#include "model/GeneratorVocabulary.h"

namespace quillon
{
// A row's position is its group number, and the number of rows must equal kNumLockGroups because
// the context's per-group arrays are indexed by it.
std::vector<LockGroup> makeLockGroups()
{
    // KICK takes part only through the closing kick fill, hence its zero weights.
    return {
        { { kickTrack }, 0.0, 0.0 },
        { { rimTrack }, 2.0, 2.0 },
        { { snareTrack }, 4.0, 4.0 },
        { { clapTrack }, 3.0, 3.0 },
        { { hatTrack, openHatTrack }, 4.0, 3.0 },
        { { lowTomTrack }, 1.0, 2.0 },
        { { midTomTrack }, 1.0, 2.0 },
        { { highTomTrack }, 1.0, 2.0 },
        { { rideTrack }, 2.0, 1.0 },
        { { cabasaTrack }, 2.0, 1.0 },
    };
}

const std::vector<LockGroup>& lockGroups()
{
    static const std::vector<LockGroup> kLockGroups = makeLockGroups();
    return kLockGroups;
}

int firstTrackOfLockGroup(int group)
{
    const auto& groups = lockGroups();
    if (group < 0 || group >= (int) groups.size() || groups[(size_t) group].tracks.empty())
        return -1;
    return groups[(size_t) group].tracks.front();
}
} // namespace quillon
