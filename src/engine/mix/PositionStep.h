#pragma once

namespace quillon
{
// How far a clip recorded at `audioRate` moves per output sample at `hostRate`; 1 while either
// rate is unknown.
inline double positionStep(double audioRate, double hostRate) noexcept
{
    return audioRate > 0.0 && hostRate > 0.0 ? audioRate / hostRate : 1.0;
}
} // namespace quillon
