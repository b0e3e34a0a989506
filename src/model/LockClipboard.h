#pragma once

#include <cstdint>
#include <vector>

namespace quillon
{
// What the LOCK menu's Copy took: some parameters of one track over a step range. Paste matches
// rows to lanes by parameter, so it may land on another track or pad. Owned by the project state,
// replaced whole by each Copy; never saved and outside undo.
struct LockClipboard
{
    int start = 0; // first copied step 0..127
    std::vector<int> params; // the copied parameters 0..14, in the order of the selected lanes
    // Per copied parameter, the lock bytes of the copied steps; all of one length.
    std::vector<std::vector<std::uint8_t>> steps;
};
} // namespace quillon
