#pragma once

#include <cstdint>
#include <vector>

namespace quillon
{
// What the FX menu's Copy took. Owned by the project state, replaced whole by each Copy; never
// saved and outside undo.
struct FXClipboard
{
    int start = 0; // first copied step, 0..128
    int length = 0; // number of copied steps, 0..128
    std::vector<int> rows; // the copied FX rows 0..3, ascending
    // Per copied row (in the order of rows), length step digits 0..4.
    std::vector<std::vector<std::uint8_t>> steps;
};
} // namespace quillon
