#include "engine/parameters/EffectParameters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quillon
{
namespace
{
// Delay times and duck periods in quarter notes.
constexpr std::array<double, 6> delayDivisions { 0.125, 0.25, 1.0 / 3.0, 0.5, 0.75, 1.0 };
constexpr std::array<double, 7> duckDivisions { 0.25, 0.5, 2.0 / 3.0, 1.0, 4.0 / 3.0, 2.0, 4.0 };

float knob(float x) noexcept
{
    if (! (x > 0.0f)) // negative values and NaN
        return 0.0f;
    return std::min(x, 1.0f);
}

template <size_t N>
double division(const std::array<double, N>& table, float b) noexcept
{
    const auto last = (long) N - 1;
    return table[(size_t) std::clamp(std::lround(last * (double) b), 0L, last)];
}

// std::round rounds halves away from zero.
double cutoffHz(float b) noexcept { return std::round(1000.0 * std::pow(2.0, 4.0 * b)); }

// The knobs' straight-line curves are single precision, as the engine has always received them.
double linear(float scale, float x, float offset = 0.0f) noexcept { return (double) (scale * x + offset); }
} // namespace

EffectParameters effectParametersFor(int effect, float aIn, float bIn) noexcept
{
    const int e = std::clamp(effect, 0, 15);
    const float a = knob(aIn);
    const float b = knob(bIn);

    EffectParameters r;
    r.code = (double) e;

    switch (e)
    {
        case 0:
            r.p1 = linear(0.85f, a, 0.1f);
            r.p2 = (double) b;
            break; // Room
        case 1:
            r.p1 = linear(0.49f, a, 0.5f);
            r.p2 = cutoffHz(b);
            break; // Reverb
        case 2:
            r.p1 = linear(0.95f, a);
            r.p2 = division(delayDivisions, b);
            break; // Delay
        case 3:
            r.p1 = (double) a;
            r.p2 = cutoffHz(b);
            break; // Grit
        case 4:
            r.p1 = linear(0.9f, a);
            r.p2 = division(delayDivisions, b);
            break; // Tape echo
        case 5:
            r.p1 = linear(0.27f, a, 0.7f);
            r.p2 = linear(0.55f, b, 0.05f);
            break; // Gated
        case 6:
            r.p1 = (double) a;
            r.p2 = cutoffHz(b);
            break; // Lo-fi
        case 7: // Resonator
        {
            // A chromatic note from A1 up three octaves; B sets the ring time.
            const double f = 440.0 * std::pow(2.0, (double) (std::lround(36.0 * a) - 33) / 12.0);
            r.p1 = f;
            r.p2 = std::pow(10.0, -3.0 / (0.4 * std::pow(25.0, (double) b) * f));
            break;
        }
        case 8:
            r.p1 = 0.1 * std::pow(30.0, (double) a);
            r.p2 = (double) b;
            break; // Chorus
        case 9:
            r.p1 = 0.05 * std::pow(40.0, (double) a);
            r.p2 = linear(0.9f, b);
            break; // Flanger
        case 10:
            r.p1 = linear(0.85f, a);
            r.p2 = division(delayDivisions, b);
            break; // Reverse
        case 11:
            r.p1 = (double) a;
            r.p2 = cutoffHz(b);
            break; // Wider
        case 12:
            r.p1 = (double) a;
            r.p2 = cutoffHz(b);
            break; // Ensemble
        case 13:
            r.p1 = linear(0.65f, a, 0.3f);
            r.p2 = cutoffHz(b);
            break; // Plate
        case 14:
            r.p1 = linear(0.49f, a, 0.5f);
            r.p2 = division(duckDivisions, b);
            break; // Ducked reverb
        case 15:
            r.p1 = std::round(200.0 * std::pow(250.0, (double) a)) / 10.0;
            r.p2 = (double) b;
            break; // Ring mod
        default: break;
    }
    return r;
}
} // namespace quillon
