/*
 * Converts lock values to bytes and back, snapping to the parameter's step both ways so that a
 * snapped value survives the round trip.
 */
#include "patterns/LockParameters.h"

#include <algorithm>
#include <cmath>

namespace quillon::locks
{
namespace
{
const LockParameter& rowOf(int param)
{
    return kLockParameters[(size_t) std::clamp(param, 0, kNumLockParameters - 1)];
}
} // namespace

float snapLockValue(int param, float value)
{
    const auto& row = rowOf(param);
    const float inRange = std::clamp(value, row.min, row.max);
    const float snapped = std::round(inRange / row.step) * row.step;
    // Multiplying back by the step can land a hair outside the range, hence the second clamp.
    return std::clamp(snapped, row.min, row.max);
}

uint8_t encodeLockValue(int param, float value)
{
    const auto& row = rowOf(param);
    const float snapped = snapLockValue(param, value);
    // Pitch 0 gives 12 / 24 * 254 = 127, stored as 128; the added 1 keeps byte 0 free for kNoLock.
    return (uint8_t) (std::lround((snapped - row.min) / (row.max - row.min) * 254.0f) + 1);
}

float decodeLockValue(int param, uint8_t byte)
{
    const auto& row = rowOf(param);
    const float value = (row.max - row.min) * ((float) (byte - 1) / 254.0f) + row.min;
    return snapLockValue(param, value);
}
} // namespace quillon::locks
