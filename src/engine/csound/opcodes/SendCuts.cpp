#include "engine/csound/opcodes/SendCuts.h"

#include <cmath>
#include <initializer_list>

#include "support/CpuFeatures.h"

namespace quillon::dsp
{
namespace
{
// Csound's own value of pi, which its filters' coefficients start from.
constexpr double csoundPi = 3.14159265358979323846;
constexpr double root2 = 1.4142135623730950488;

using Pair = double __attribute__((vector_size(16)));

// The coefficients as Csound 6.18's buthp (highPass) and butlp compute them, operation for operation.
void design(SendCuts::Section& s, double cutoff, double piOverRate, bool highPass) noexcept
{
    s.madeFor = cutoff;
    const double t = std::tan(cutoff * piOverRate);
    const double c = highPass ? t : 1.0 / t;
    s.a1 = 1.0 / ((c + root2) * c + 1.0);
    s.a2 = highPass ? -(s.a1 + s.a1) : s.a1 + s.a1;
    s.a3 = s.a1;
    if (highPass)
    {
        double k = c * c - 1.0;
        k = k + k;
        s.a4 = k * s.a1;
    }
    else
    {
        double k = 1.0 - c * c;
        k = k + k;
        s.a4 = k * s.a1;
    }
    s.a5 = ((c - root2) * c + 1.0) * s.a1;
}

struct Running
{
    Pair a1, a2, a3, a4, a5, past1, past2;

    explicit Running(const SendCuts::Section& s) noexcept
        : a1 { s.a1, s.a1 }, a2 { s.a2, s.a2 }, a3 { s.a3, s.a3 }, a4 { s.a4, s.a4 }, a5 { s.a5, s.a5 },
          past1 { s.past1[0], s.past1[1] }, past2 { s.past2[0], s.past2[1] }
    {
    }

    // Csound's step: t = x - (a4 p1 + a5 p2), y = (a2 p1 + a3 p2) + a1 t.
    Pair step(Pair x) noexcept
    {
        const Pair t = x - (a4 * past1 + a5 * past2);
        const Pair y = (a2 * past1 + a3 * past2) + a1 * t;
        past2 = past1;
        past1 = t;
        return y;
    }

    void keep(SendCuts::Section& s) const noexcept
    {
        s.past1[0] = past1[0];
        s.past1[1] = past1[1];
        s.past2[0] = past2[0];
        s.past2[1] = past2[1];
    }
};

// Both cuts sample by sample: the low-pass of a sample overlaps the high-pass of the next.
template <bool lowCut, bool highCut>
void run(SendCuts& cuts, double* left, double* right, int frames) noexcept
{
    Running hp(cuts.low), lp(cuts.high);
    for (int i = 0; i < frames; ++i)
    {
        Pair x = { left[i], right[i] };
        if constexpr (lowCut)
            x = hp.step(x);
        if constexpr (highCut)
            x = lp.step(x);
        left[i] = x[0];
        right[i] = x[1];
    }
    if constexpr (lowCut)
        hp.keep(cuts.low);
    if constexpr (highCut)
        lp.keep(cuts.high);
}

// The AVX2 build: the same operations (no fused multiply-adds), so the same values to the bit, in
// fewer instructions.
template <bool lowCut, bool highCut>
__attribute__((target("avx2"), flatten)) void cutAvx2(SendCuts& cuts, double* left, double* right, int frames) noexcept
{
    run<lowCut, highCut>(cuts, left, right, frames);
}

template <bool lowCut, bool highCut>
void cut(SendCuts& cuts, double* left, double* right, int frames) noexcept
{
    if (cpuRunsAvx2)
        cutAvx2<lowCut, highCut>(cuts, left, right, frames);
    else
        run<lowCut, highCut>(cuts, left, right, frames);
}
} // namespace

void SendCuts::reset(double sampleRate) noexcept
{
    for (auto* s : { &low, &high })
    {
        s->a1 = s->a2 = s->a3 = s->a4 = s->a5 = 0.0;
        s->madeFor = 0.0;
        s->past1[0] = s->past1[1] = s->past2[0] = s->past2[1] = 0.0;
    }
    piOverRate = csoundPi / sampleRate;
}

void SendCuts::process(double* left, double* right, int frames, bool lowCutOn, double lowCutHz, bool highCutOn,
                       double highCutHz) noexcept
{
    // A high-pass at or below 0 Hz copies its input; a low-pass there writes silence after it.
    lowCutOn = lowCutOn && ! (lowCutHz <= 0.0);
    const bool silence = highCutOn && highCutHz <= 0.0;
    highCutOn = highCutOn && ! silence;
    if (lowCutOn && lowCutHz != low.madeFor)
        design(low, lowCutHz, piOverRate, true);
    if (highCutOn && highCutHz != high.madeFor)
        design(high, highCutHz, piOverRate, false);

    if (lowCutOn && highCutOn)
        cut<true, true>(*this, left, right, frames);
    else if (lowCutOn)
        cut<true, false>(*this, left, right, frames);
    else if (highCutOn)
        cut<false, true>(*this, left, right, frames);
    if (silence)
        for (int i = 0; i < frames; ++i)
            left[i] = right[i] = 0.0;
}
} // namespace quillon::dsp
