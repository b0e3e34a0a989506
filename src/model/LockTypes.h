#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/Sizes.h"

namespace quillon
{
namespace locks
{
// The lock block of one pad: one byte per track, lockable parameter and step. 0 = no lock; a byte b
// of 1..255 stands for min + (b - 1) / 254 * (max - min) of the parameter's range.
using Lane = uint8_t[kNumTracks][kNumLockParameters][kNumSteps];

// A lock block on the heap: at 23 KB it is too big for some thread stacks.
struct HeapLane
{
    Lane cells {};
};

// Changes the track's rows of `lanes` at the given ascending steps.
using LockEdit = std::function<void(Lane& lanes, int track, const std::vector<int>& steps)>;
} // namespace locks

// One changed lock cell.
struct LockChange
{
    int track = 0;
    int parameter = 0;
    int step = 0;
    uint8_t value = 0;

    bool operator==(const LockChange& other) const noexcept
    {
        return track == other.track && parameter == other.parameter && step == other.step && value == other.value;
    }
};
} // namespace quillon
