#pragma once

namespace quillon::dsp
{
// Second-order section with coefficients divided by a0. Plain data: the engine
// allocates the opcodes that hold these without running constructors.
struct Biquad
{
    double b0, b1, b2, a1, a2;

    // From the unnormalised coefficients the orchestra computes.
    void set (double B0, double B1, double B2, double A0, double A1, double A2) noexcept
    {
        const double g = A0 != 0.0 ? 1.0 / A0 : 0.0;
        b0 = B0 * g;
        b1 = B1 * g;
        b2 = B2 * g;
        a1 = A1 * g;
        a2 = A2 * g;
    }
};

// Transposed direct form II: two state values, carried across control periods.
struct BiquadState
{
    double s1, s2;

    void clear() noexcept { s1 = s2 = 0.0; }

    // Filters `frames` samples in place, the state held in registers for the run.
    void process (const Biquad& c, double* audio, int frames) noexcept
    {
        double z1 = s1, z2 = s2;
        for (int i = 0; i < frames; ++i)
        {
            const double x = audio[i];
            const double y = c.b0 * x + z1;
            z1 = c.b1 * x - c.a1 * y + z2;
            z2 = c.b2 * x - c.a2 * y;
            audio[i] = y;
        }
        s1 = z1;
        s2 = z2;
    }
};
} // namespace quillon::dsp
