/*
 * Samples one cycle of a waveform at every step into a single motion curve, mapping the wave's 0
 * to 1 output onto the span from low to high.
 */
#include "patterns/LfoTemplate.h"

#include <cmath>

#include "model/LockParameters.h"

namespace quillon::motion
{
namespace
{
constexpr double kTwoPi = 6.283185307179586476925286766559;

double shaped(int shape, double g) noexcept
{
    switch (shape)
    {
        case lfoCosine: return 0.5 - 0.5 * std::cos(kTwoPi * g);
        case lfoFalling: return 1.0 - g;
        case lfoTriangle: return 1.0 - std::abs(2.0 * g - 1.0);
        default: return g;
    }
}
} // namespace

Template makeLfoTemplate(int param, int shape, int bars, bool relative, float low, float high, float phaseOffset)
{
    Curve curve;
    curve.param = param;
    curve.relative = relative;
    curve.hold = false;

    const int last = 16 * bars;
    for (int i = 0; i <= last; ++i)
    {
        // The end step has a point too, so one bar gives 17; with no offset its phase of 1 wraps
        // to 0 and repeats the first value.
        const double f = (last > 0 ? (double) i / last : 0.0) + phaseOffset;
        const double g = shaped(shape, f - std::floor(f));
        float y = (float) g * (high - low) + low;
        if (param == locks::kLockPitch)
            y = std::round(y);
        curve.points.push_back({ (float) i, y });
    }

    return { "LFO", "LFO", bars, { std::move(curve) } };
}
} // namespace quillon::motion
