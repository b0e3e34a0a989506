/*
 * Converts lock values between a parameter's own units and stored bytes. Both directions pass
 * through the snap, so the result lies on the parameter's grid.
 */
#include "model/LockParameters.h"

#include <algorithm>
#include <cmath>

namespace quillon::locks
{
const LockParameter& lockParameter(int param) noexcept
{
    return kLockParameters[(size_t) std::clamp(param, 0, kNumLockParameters - 1)];
}

float snapLockValue(int param, float value) noexcept
{
    const auto& p = lockParameter(param);

    // Must come before the clamp: comparisons with NaN are false, so it would pass through
    // unchanged.
    if (std::isnan(value))
        value = p.defaultValue;

    float v = std::clamp(value, p.min, p.max);
    v = std::round(v / p.step) * p.step;
    // Rounding to the grid can step just past an end.
    return std::clamp(v, p.min, p.max);
}

uint8_t encodeLockValue(int param, float value) noexcept
{
    const auto& p = lockParameter(param);
    const float v = snapLockValue(param, value);
    // Bytes 1..255 span the range in 254 intervals: Pitch 0 gives 12 / 24 * 254 + 1 = 128.
    const long byte = std::lround((v - p.min) / (p.max - p.min) * 254.0f) + 1;
    return (uint8_t) std::clamp(byte, 1L, 255L);
}

float decodeLockValue(int param, uint8_t byte) noexcept
{
    const auto& p = lockParameter(param);
    const float b = (float) std::max<int>(byte, 1);
    const float v = (p.max - p.min) * ((b - 1.0f) / 254.0f) + p.min;
    return snapLockValue(param, v);
}
} // namespace quillon::locks
