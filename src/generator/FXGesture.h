#pragma once

namespace quillon
{
// One generated FX gesture: a run of equal preset values on one FX row.
struct FXGesture
{
    int row = 0; // 0..3
    int start = 0; // pad step of the first step
    int length = 1; // steps, at least 1
    int preset = 1; // row step value 1..4

    bool operator==(const FXGesture& other) const noexcept
    {
        return row == other.row && start == other.start && length == other.length && preset == other.preset;
    }
    bool operator!=(const FXGesture& other) const noexcept { return ! (*this == other); }
};
} // namespace quillon
