/*
 * Stateless functions behind the waveform's mouse gestures: a press becomes a drag mode, each move
 * a new region, and the release puts the moved ends on zero crossings. The caller holds the mode
 * and the sweep's anchor between calls. Positions are fractions of the sample, which Geometry maps
 * to and from pixels.
 */
#include "ui/instrument/RegionGestures.h"

#include <algorithm>
#include <cmath>

namespace quillon::regiongestures
{
Geometry Geometry::forWidth(int viewWidth) noexcept { return { (float) std::max(viewWidth - 8, 0) }; }

float Geometry::positionFor(float x) const noexcept
{
    // The divisor is at least 1, so a view without inner width still gives a finite position.
    return std::clamp((x - kInset) / std::max(innerWidth, 1.0f), 0.0f, 1.0f);
}

DragMode grabAt(float x, const sample::Region& region, const Geometry& geometry) noexcept
{
    const float ds = std::abs(x - geometry.xFor(region.start));
    const float de = std::abs(x - geometry.xFor(region.end));
    if (ds <= kGrabDistance && ds <= de)
        return startHandle;
    if (de <= kGrabDistance)
        return endHandle;
    return sweep;
}

std::optional<sample::Region> dragTo(int mode, const sample::Region& region, float p, float anchor) noexcept
{
    auto next = region;
    switch (mode)
    {
        // The moved end stops kMinRegionLength short of the other one, so the handles cannot
        // cross.
        case endHandle: next.end = std::max(region.start + sample::kMinRegionLength, p); break;
        case startHandle: next.start = std::min(region.end - sample::kMinRegionLength, p); break;
        case sweep:
            if (std::abs(p - anchor) < sample::kMinRegionLength)
                return std::nullopt;
            next.start = std::min(anchor, p);
            next.end = std::max(anchor, p);
            break;
        default: return std::nullopt;
    }
    return sample::clampRegion(next);
}

float findZeroCrossing(const ZeroSides& samples, double sampleRate, float p) noexcept
{
    const long long n = samples.count();
    if (n < 2)
        return p;
    // A crossing at i lies between frames i - 1 and i, hence 1..n - 1: with n = 1000, p = 1 starts
    // the search at 999.
    const long long i0 = std::clamp((long long) std::llround((double) p * (double) n), 1LL, n - 1);
    // At 44100 Hz this reaches 220 frames each way.
    const long long m = (long long) (sampleRate * kSnapSeconds);
    const auto crossesAt = [&](long long i) {
        return i >= 1 && i <= n - 1 && samples.isLow(i - 1) != samples.isLow(i);
    };
    for (long long d = 0; d <= m; ++d)
    {
        if (crossesAt(i0 - d))
            return (float) ((double) (i0 - d) / (double) n);
        if (crossesAt(i0 + d))
            return (float) ((double) (i0 + d) / (double) n);
    }
    return p;
}

sample::Region snapAfterDrag(int mode, const sample::Region& region, const ZeroSides& samples,
                             double sampleRate) noexcept
{
    auto snapped = region;
    const auto snap = [&](float& position) {
        // An end at exactly 0 or 1 stays, so snapping never trims a region that reaches the
        // sample's edge.
        if (position > 0.0f && position < 1.0f && samples.count() >= 2)
            position = findZeroCrossing(samples, sampleRate, position);
    };
    if (mode == startHandle || mode == sweep)
        snap(snapped.start);
    if (mode == endHandle || mode == sweep)
        snap(snapped.end);
    return sample::clampRegion(snapped);
}
} // namespace quillon::regiongestures
