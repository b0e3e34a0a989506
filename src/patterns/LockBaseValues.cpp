/*
 * Copies one parameter's column out of the per-track table into an array indexed by track.
 */
#include "patterns/LockBaseValues.h"

#include <algorithm>

#include "model/LockParameters.h"

namespace quillon
{
std::array<float, kNumTracks> basesOfParameter(const LockBaseTable& bases, int param)
{
    std::array<float, kNumTracks> column {};
    const auto p = (size_t) std::clamp(param, 0, kNumLockParameters - 1);
    for (size_t t = 0; t < column.size(); ++t)
        column[t] = bases[t][p];
    return column;
}
} // namespace quillon
