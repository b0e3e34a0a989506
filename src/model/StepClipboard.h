#pragma once

#include <map>
#include <vector>

#include "model/BeatEvents.h"
#include "model/LockTypes.h"

namespace quillon
{
// What the step menu's Copy took: events and locks of some tracks over a step range. Owned by the
// project state, replaced whole by each Copy; never saved and outside undo.
struct StepClipboard
{
    std::vector<int> tracks; // the copied tracks, descending
    int start = 0; // first copied step of the pad
    int length = 0; // number of copied steps
    // Per copied track (every one has an entry), its events with steps counted from start.
    std::map<int, std::vector<BeatEventV3>> events;
    // Per copied track and parameter, byte k is the lock of step start + k (0 past step 127).
    locks::Lane locks {};
};
} // namespace quillon
