#pragma once

#include <cmath>

namespace quillon::opcodes
{
// Csound's limit: a value outside the range (or none at all) takes the nearer end.
inline double orchestraLimit(double value, double low, double high) noexcept
{
    if (value <= high && value >= low)
        return value;
    if (low >= high)
        return (low + high) * 0.5;
    return value > high ? high : low;
}

// The most frames a period of the engine's own opcodes may have (they keep a period on the stack).
inline constexpr int maxPeriodFrames = 64;

// interp's ramp over a period from `from` to `to`, as the engine's build computes it: two running
// sums a step apart, each moved by two steps per pair of frames (its rounding, not that of a sum
// of single steps).
inline void orchestraInterp(double* out, int frames, double from, double to) noexcept
{
    const double step = (to - from) / frames;
    const double twoSteps = step + step;
    double even = from, odd = step + from;
    const int pairs = frames / 2;
    for (int k = 0; k < pairs; ++k)
    {
        out[2 * k] = even + step;
        out[2 * k + 1] = odd + step;
        even += twoSteps;
        odd += twoSteps;
    }
    if (frames % 2 != 0)
        out[frames - 1] = from + (double) (frames - 1) * step + step;
}

// Csound's ampdb, with its own rounded ln(10) / 20, so a gain comes out as the orchestra's does.
inline double orchestraAmpdb(double db) noexcept { return std::exp(db * 0.11512925); }
} // namespace quillon::opcodes
