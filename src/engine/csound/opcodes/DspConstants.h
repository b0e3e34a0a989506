/*
 * Holds the full circle in radians that turns frequencies into angles.
 */
#pragma once

namespace quillon::dsp
{
inline constexpr double twoPi = 6.28318530717958647692;
} // namespace quillon::dsp
