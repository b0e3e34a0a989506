#pragma once

#include <cmath>

namespace quillon::opcodes
{
// Csound's limit: a value outside the range (or none at all) takes the nearer end.
inline double orchestraLimit (double value, double low, double high) noexcept
{
    if (value <= high && value >= low)
        return value;
    if (low >= high)
        return (low + high) * 0.5;
    return value > high ? high : low;
}

// Csound's ampdb, with its own rounded ln(10) / 20, so a gain comes out as the orchestra's does.
inline double orchestraAmpdb (double db) noexcept { return std::exp (db * 0.11512925); }
} // namespace quillon::opcodes
