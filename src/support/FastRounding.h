#pragma once

#include <cmath>
#include <cstdint>

namespace quillon
{
// std::floor and std::round, exactly (sign of zero included), without a library call: the
// sequencer and the engine's opcodes run them for every sample. From 2^52 up every double is a
// whole number already.
inline constexpr double wholeNumbersFrom = 4503599627370496.0;

inline double floorOf(double x) noexcept
{
    if (! (std::abs(x) < wholeNumbersFrom))
        return x;
    double t = (double) (int64_t) x; // toward zero
    if (t > x)
        t -= 1.0;
    return std::copysign(t, x);
}

inline double roundOf(double x) noexcept
{
    if (! (std::abs(x) < wholeNumbersFrom))
        return x;
    double t = (double) (int64_t) x;
    const double rest = x - t; // exact
    if (rest >= 0.5)
        t += 1.0;
    else if (rest <= -0.5)
        t -= 1.0;
    return std::copysign(t, x);
}
} // namespace quillon
