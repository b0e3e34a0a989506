#include "engine/csound/opcodes/SendOutput.h"

#include <cmath>

namespace quillon::dsp
{
namespace
{
// Csound's own value of two pi, which rms's coefficients start from.
constexpr double csoundTwoPi = 2.0 * 3.14159265358979323846;
constexpr double glideSeconds = 0.002;
constexpr double levelHz = 20.0;

// clip's method 0 at limit 4 (its argument 0.5): linear up to 2, soft towards 3, 3 beyond 4.
constexpr double clipLimit = 4.0;
constexpr double clipKnee = 0.5 * clipLimit;
constexpr double clipTop = (clipLimit + clipKnee) * 0.5;

inline double clipped (double x, double curve) noexcept
{
    if (x >= 0.0)
    {
        if (x > clipLimit)
            return clipTop;
        if (x > clipKnee)
            return clipKnee + (x - clipKnee) / (1.0 + (x - clipKnee) * (x - clipKnee) * curve);
        return x;
    }
    if (x < -clipLimit)
        return -clipTop;
    if (-x > clipKnee)
        return -clipKnee + (x + clipKnee) / (1.0 + (x + clipKnee) * (x + clipKnee) * curve);
    return x;
}
} // namespace

void SendOutput::reset (double sampleRate, double controlRate) noexcept
{
    gain = 0.0;
    gainKeep = std::pow (0.5, (1.0 / controlRate) / glideSeconds);
    gainTake = 1.0 - gainKeep;
    power = 0.0;
    const double b = 2.0 - std::cos (levelHz * (csoundTwoPi / sampleRate));
    powerKeep = b - std::sqrt (b * b - 1.0);
    powerTake = 1.0 - powerKeep;
}

double SendOutput::process (const double* left, const double* right, int frames, double gainTo, double* mixLeft,
                            double* mixRight) noexcept
{
    gain = gainTake * gainTo + gainKeep * gain;
    double curve = 1.0 / (clipLimit - clipKnee);
    curve = curve * curve;
    const double g = gain;
    double q = power;
    for (int i = 0; i < frames; ++i)
    {
        const double l = clipped (left[i], curve) * g;
        const double r = clipped (right[i], curve) * g;
        mixLeft[i] += l;
        mixRight[i] += r;
        const double both = l + r;
        q = powerTake * (both * both) + powerKeep * q;
    }
    power = q;
    return std::sqrt (q);
}
} // namespace quillon::dsp
