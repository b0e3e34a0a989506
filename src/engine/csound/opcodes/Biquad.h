#pragma once

namespace quillon::dsp
{
// Second-order section with coefficients divided by a0. Plain data: the engine
// allocates the opcodes that hold these without running constructors.
struct Biquad
{
    double b0, b1, b2, a1, a2;

    // From the unnormalised coefficients the orchestra computes.
    void set(double B0, double B1, double B2, double A0, double A1, double A2) noexcept
    {
        const double g = A0 != 0.0 ? 1.0 / A0 : 0.0;
        b0 = B0 * g;
        b1 = B1 * g;
        b2 = B2 * g;
        a1 = A1 * g;
        a2 = A2 * g;
    }
};

// Direct form I: the state is past inputs and outputs, so coefficients that glide from period to
// period do not disturb it (the transposed forms click when a resonant filter moves).
struct BiquadState
{
    double x1, x2, y1, y2;

    void clear() noexcept { x1 = x2 = y1 = y2 = 0.0; }

    // Filters `frames` samples in place, the state held in registers for the run.
    void process(const Biquad& c, double* audio, int frames) noexcept
    {
        double px1 = x1, px2 = x2, py1 = y1, py2 = y2;
        for (int i = 0; i < frames; ++i)
        {
            const double x = audio[i];
            const double y = c.b0 * x + c.b1 * px1 + c.b2 * px2 - c.a1 * py1 - c.a2 * py2;
            px2 = px1;
            px1 = x;
            py2 = py1;
            py1 = y;
            audio[i] = y;
        }
        x1 = px1;
        x2 = px2;
        y1 = py1;
        y2 = py2;
    }
};

} // namespace quillon::dsp
