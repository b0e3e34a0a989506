#include "patterns/MotionTemplate.h"

#include <algorithm>
#include <cmath>

#include "model/LockParameters.h"
#include "model/Sizes.h"

namespace quillon::motion
{
namespace
{
float curveValueAt(const std::vector<Point>& points, bool hold, float x)
{
    if (points.empty())
        return 0.0f;

    if (points.front().x >= x)
        return points.front().y;

    for (size_t i = 1; i < points.size(); ++i)
    {
        const auto& next = points[i];
        if (next.x <= x)
            continue;

        const auto& prev = points[i - 1];
        if (hold || prev.x >= next.x)
            return prev.y;

        return (x - prev.x) * (next.y - prev.y) / (next.x - prev.x) + prev.y;
    }

    return points.back().y;
}
} // namespace

uint8_t Curve::lockValueAt(int position, float base) const
{
    const float y = curveValueAt(points, hold, (float) position);
    if (std::isnan(y))
        return locks::kNoLock;

    const int p = std::clamp(param, 0, kNumLockParameters - 1);
    const auto& row = locks::kLockParameters[(size_t) p];

    if (! relative)
        return locks::encodeLockValue(p, y);

    // A full cut stays silence whatever the track's own level.
    if (p == locks::kLockVolume && y <= row.min)
        return 1;

    // Offsets too small to move the value by one step leave the track's own setting in charge.
    if (std::abs(y) < row.step * 0.5f)
        return locks::kNoLock;

    return locks::encodeLockValue(p, base + y);
}
} // namespace quillon::motion
