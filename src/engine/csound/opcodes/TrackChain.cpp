#include "engine/csound/opcodes/TrackChain.h"

#include "support/CpuFeatures.h"
#include "support/FastRounding.h"

#include <cstddef>

namespace quillon::dsp
{
namespace
{
constexpr double dcBlockGain = 0.998;

// roundOf's value to the bit, with selects in place of its branches.
inline double roundWithoutBranches(double x) noexcept
{
    if (! (std::abs(x) < wholeNumbersFrom))
        return x;
    const double t = (double) (int64_t) x;
    const double rest = x - t; // exact
    const double up = rest >= 0.5 ? 1.0 : 0.0;
    const double down = rest <= -0.5 ? 1.0 : 0.0;
    return std::copysign(t + up - down, x);
}

// The sections that are on, in chain order: the DJ filter, then the EQ bands.
struct Section
{
    const Biquad* coefficients;
    BiquadState* left;
    BiquadState* right;
};

int sectionsOn(const TrackChainSettings& s, TrackChain::Side& left, TrackChain::Side& right,
               Section (&out)[1 + TrackChainSettings::numBands]) noexcept
{
    int n = 0;
    if (s.filterOn)
        out[n++] = { &s.filter, &left.filter, &right.filter };
    for (int b = 0; b < TrackChainSettings::numBands; ++b)
        if (s.bandOn[b])
            out[n++] = { &s.band[b], &left.band[b], &right.band[b] };
    return n;
}

// The filter and the EQ bands of one side, in place (after the pair helpers below).
void cascade(const TrackChainSettings& s, TrackChain::Side& side, double* audio, int frames) noexcept;
} // namespace

bool TrackChain::avx2Available() noexcept { return cpuRunsAvx2; }

void TrackChain::Side::clear() noexcept
{
    filter.clear();
    for (auto& b : band)
        b.clear();
    dcIn = dcOut = 0.0;
    holdIndex = 0.0;
    holdValue = 0.0;
    holdCount = 0;
}

void TrackChain::Side::process(const TrackChainSettings& s, double* audio, int frames) noexcept
{
    // Stage by stage over the period: each loop is short and free of per-sample branching.
    if (s.driveOn)
    {
        const double pre = s.pre, norm = s.norm, even = s.even;
        if (s.driveMode == 2)
        {
            // Fuzz: a hard clip of a strongly boosted signal.
            for (int i = 0; i < frames; ++i)
            {
                const double v = audio[i] * pre * 2.0;
                audio[i] = (v < -0.5 ? -0.5 : (v > 0.5 ? 0.5 : v)) * 1.6;
            }
        }
        else if (s.driveMode == 1)
        {
            // Tube: the soft curve plus an even part that grows with the level, DC removed.
            double in = dcIn, out = dcOut;
            for (int i = 0; i < frames; ++i)
            {
                const double x = audio[i];
                const double y = softClip(x * pre) * norm + x * x * even;
                out = y - in + dcBlockGain * out;
                in = y;
                audio[i] = out;
            }
            dcIn = in;
            dcOut = out;
        }
        else
        {
            for (int i = 0; i < frames; ++i)
                audio[i] = softClip(audio[i] * pre) * norm;
        }
    }
    crush(s, audio, frames);
    cascade(s, *this, audio, frames);
}

void TrackChain::Side::crush(const TrackChainSettings& s, double* audio, int frames, int stride) noexcept
{
    if (! s.crushOn)
        return;
    // Sample and hold at a fractional period, then fewer amplitude steps. A sample is taken where
    // the counter has passed the index; which samples those are follows from the counters alone,
    // so the held value is rounded once per take and written over the samples up to the next.
    const double steps = s.steps, step = 1.0 / s.steps, hold = s.hold;
    double index = holdIndex;
    const long first = holdCount;
    double out = roundWithoutBranches(holdValue * steps) * step;
    for (int i = 0; i < frames; ++i)
    {
        int next = frames;
        if (index < (double) (first + i))
            next = i;
        else if (index < (double) (first + frames - 1))
            next = (int) ((long) index + 1 - first); // the first count past the index (index >= 0 here)
        for (; i < next; ++i)
            audio[i * stride] = out;
        if (i == frames)
            break;
        holdValue = audio[i * stride];
        index += hold;
        out = roundWithoutBranches(holdValue * steps) * step;
        audio[i * stride] = out;
    }
    holdIndex = index;
    holdCount = first + frames;
    // Keep the counters small; only their difference matters.
    if (holdCount > (1L << 30))
    {
        holdIndex -= (double) holdCount;
        holdCount = 0;
    }
}

namespace
{
// Both sides of a stereo track at once, one lane each: the arithmetic of Side::process in the same
// order, so each side's values are the ones it would get alone, at about the cost of one side. The
// sides are interleaved into pairs once per stretch and every stage runs over the pairs.
using Pair = double __attribute__((vector_size(16)));
using Quad = double __attribute__((vector_size(32)));
constexpr int pairStretch = 64;

inline Pair both(double value) noexcept { return Pair { value, value }; }

inline Pair load(const double* pair) noexcept
{
    Pair p;
    __builtin_memcpy(&p, pair, sizeof(p));
    return p;
}

inline void store(double* pair, Pair p) noexcept { __builtin_memcpy(pair, &p, sizeof(p)); }

inline void split(Pair p, double& left, double& right) noexcept
{
    left = p[0];
    right = p[1];
}

inline Pair softClipBoth(Pair x) noexcept
{
    x = x < -3.0 ? both(-3.0) : (x > 3.0 ? both(3.0) : x);
    const Pair x2 = x * x;
    return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}

void driveBoth(const TrackChainSettings& s, TrackChain::Side& left, TrackChain::Side& right, double* pairs,
               int frames) noexcept
{
    const Pair pre = both(s.pre), norm = both(s.norm), even = both(s.even);
    if (s.driveMode == 2)
    {
        for (int i = 0; i < frames; ++i)
        {
            const Pair v = load(pairs + 2 * i) * pre * 2.0;
            store(pairs + 2 * i, (v < -0.5 ? both(-0.5) : (v > 0.5 ? both(0.5) : v)) * 1.6);
        }
    }
    else if (s.driveMode == 1)
    {
        Pair in = { left.dcIn, right.dcIn }, out = { left.dcOut, right.dcOut };
        for (int i = 0; i < frames; ++i)
        {
            const Pair x = load(pairs + 2 * i);
            const Pair y = softClipBoth(x * pre) * norm + x * x * even;
            out = y - in + dcBlockGain * out;
            in = y;
            store(pairs + 2 * i, out);
        }
        split(in, left.dcIn, right.dcIn);
        split(out, left.dcOut, right.dcOut);
    }
    else
    {
        for (int i = 0; i < frames; ++i)
            store(pairs + 2 * i, softClipBoth(load(pairs + 2 * i) * pre) * norm);
    }
}

// The lanes a cascade runs: one side's samples, or both sides' interleaved into pairs.
struct OneSide
{
    using Value = double;
    static Value all(double v) noexcept { return v; }
    static Value at(const double* audio, int i) noexcept { return audio[i]; }
    static void put(double* audio, int i, Value v) noexcept { audio[i] = v; }
    static Value of(double BiquadState::*m, const Section& s) noexcept { return s.left->*m; }
    static void keep(double BiquadState::*m, const Section& s, Value v) noexcept { s.left->*m = v; }
};

struct BothSides
{
    using Value = Pair;
    static Value all(double v) noexcept { return both(v); }
    static Value at(const double* pairs, int i) noexcept { return load(pairs + 2 * i); }
    static void put(double* pairs, int i, Value v) noexcept { store(pairs + 2 * i, v); }
    static Value of(double BiquadState::*m, const Section& s) noexcept { return Pair { s.left->*m, s.right->*m }; }
    static void keep(double BiquadState::*m, const Section& s, Value v) noexcept { split(v, s.left->*m, s.right->*m); }
};

// N sections sample by sample rather than section by section: each section's recursion waits on
// its own last output, and interleaved the recursions of the sections overlap. Each section does
// its own arithmetic in its own order (BiquadState::process's), so the values are the same.
template <class Lanes, std::size_t N>
void cascadeOf(const Section* sections, double* audio, int frames) noexcept
{
    using V = typename Lanes::Value;
    V b0[N], b1[N], b2[N], a1[N], a2[N], x1[N], x2[N], y1[N], y2[N];
    for (std::size_t k = 0; k < N; ++k)
    {
        const Biquad& c = *sections[k].coefficients;
        b0[k] = Lanes::all(c.b0), b1[k] = Lanes::all(c.b1), b2[k] = Lanes::all(c.b2);
        a1[k] = Lanes::all(c.a1), a2[k] = Lanes::all(c.a2);
        x1[k] = Lanes::of(&BiquadState::x1, sections[k]), x2[k] = Lanes::of(&BiquadState::x2, sections[k]);
        y1[k] = Lanes::of(&BiquadState::y1, sections[k]), y2[k] = Lanes::of(&BiquadState::y2, sections[k]);
    }
    for (int i = 0; i < frames; ++i)
    {
        V x = Lanes::at(audio, i);
        for (std::size_t k = 0; k < N; ++k)
        {
            const V y = b0[k] * x + b1[k] * x1[k] + b2[k] * x2[k] - a1[k] * y1[k] - a2[k] * y2[k];
            x2[k] = x1[k];
            x1[k] = x;
            y2[k] = y1[k];
            y1[k] = y;
            x = y;
        }
        Lanes::put(audio, i, x);
    }
    for (std::size_t k = 0; k < N; ++k)
    {
        Lanes::keep(&BiquadState::x1, sections[k], x1[k]);
        Lanes::keep(&BiquadState::x2, sections[k], x2[k]);
        Lanes::keep(&BiquadState::y1, sections[k], y1[k]);
        Lanes::keep(&BiquadState::y2, sections[k], y2[k]);
    }
}

// A few sections at a time keep their coefficients and state in registers; six at once spill
// them and run no faster than one after another. Four run faster as two pairs than as three and
// one: the samples of a shorter chain overlap better.
template <class Lanes>
void cascadeInGroups(const Section* on, int count, double* audio, int frames) noexcept
{
    switch (count)
    {
        case 1: cascadeOf<Lanes, 1>(on, audio, frames); break;
        case 2: cascadeOf<Lanes, 2>(on, audio, frames); break;
        case 3: cascadeOf<Lanes, 3>(on, audio, frames); break;
        case 4:
            cascadeOf<Lanes, 2>(on, audio, frames);
            cascadeOf<Lanes, 2>(on + 2, audio, frames);
            break;
        case 5:
            cascadeOf<Lanes, 3>(on, audio, frames);
            cascadeOf<Lanes, 2>(on + 3, audio, frames);
            break;
        case 6:
            cascadeOf<Lanes, 2>(on, audio, frames);
            cascadeOf<Lanes, 2>(on + 2, audio, frames);
            cascadeOf<Lanes, 2>(on + 4, audio, frames);
            break;
        default: break;
    }
}

// One side's N sections two to a pair, one per lane, each section two samples behind the one before
// it: at step t section k runs sample t - 2k, its input being what section k - 1 gave two steps
// earlier (that section's y2). The sections of a step then wait on nothing of that step, and the
// step, at the cost of one section's recursion, runs N sections. Section k joins at step 2k from
// its own state (before that its lane runs on nothing that is kept) and its state is taken at its
// last sample, step frames - 1 + 2k; a lane without a section runs zeros. Each section does its own
// arithmetic in its own order, so the values are those of the sections one after another.
template <int N>
void cascadeStaggered(const Section* sections, double* audio, int frames) noexcept
{
    constexpr int pairs = (N + 1) / 2, lead = 2 * (N - 1);
    constexpr std::size_t size = (std::size_t) pairs;
    if (frames <= 0)
        return;
    Pair b0[size], b1[size], b2[size], a1[size], a2[size], x1[size], x2[size], y1[size], y2[size];
    for (int g = 0; g < pairs; ++g)
        b0[g] = b1[g] = b2[g] = a1[g] = a2[g] = x1[g] = x2[g] = y1[g] = y2[g] = both(0.0);
    const auto restore = [&](int k) __attribute__((always_inline))
    {
        const BiquadState& from = *sections[k].left;
        x1[k / 2][k % 2] = from.x1, x2[k / 2][k % 2] = from.x2, y1[k / 2][k % 2] = from.y1, y2[k / 2][k % 2] = from.y2;
    };
#pragma GCC unroll 6
    for (int k = 0; k < N; ++k)
    {
        const Biquad& c = *sections[k].coefficients;
        b0[k / 2][k % 2] = c.b0, b1[k / 2][k % 2] = c.b1, b2[k / 2][k % 2] = c.b2;
        a1[k / 2][k % 2] = c.a1, a2[k / 2][k % 2] = c.a2;
        restore(k);
    }
    // One step: every pair from the state before the step; returns the last section's output.
    const auto step = [&](double in) __attribute__((always_inline))
    {
        Pair x[size], y[size];
#pragma GCC unroll 3
        for (int g = 0; g < pairs; ++g)
        {
            x[g] = Pair { g == 0 ? in : y2[g == 0 ? 0 : g - 1][1], y2[g][0] };
            y[g] = b0[g] * x[g] + b1[g] * x1[g] + b2[g] * x2[g] - a1[g] * y1[g] - a2[g] * y2[g];
        }
#pragma GCC unroll 3
        for (int g = 0; g < pairs; ++g)
        {
            x2[g] = x1[g];
            x1[g] = x[g];
            y2[g] = y1[g];
            y1[g] = y[g];
        }
        return y[(N - 1) / 2][(N - 1) % 2];
    };
    // The steps where a section joins or leaves, or the input has ended, check each section.
    const auto edgeStep = [&](int t) __attribute__((always_inline))
    {
#pragma GCC unroll 6
        for (int k = 1; k < N; ++k)
            if (t == 2 * k)
                restore(k);
        const double out = step(t < frames ? audio[t] : 0.0);
        if (t >= lead)
            audio[t - lead] = out;
#pragma GCC unroll 6
        for (int k = 0; k < N; ++k)
        {
            if (t == frames - 1 + 2 * k)
            {
                BiquadState& to = *sections[k].left;
                to.x1 = x1[k / 2][k % 2], to.x2 = x2[k / 2][k % 2], to.y1 = y1[k / 2][k % 2], to.y2 = y2[k / 2][k % 2];
            }
        }
    };
    const int end = frames + lead;
    int t = 0;
    for (; t <= lead && t < end; ++t)
        edgeStep(t);
    for (; t < frames - 1; ++t)
        audio[t - lead] = step(audio[t]);
    for (; t < end; ++t)
        edgeStep(t);
}

// Both sides' sections staggered as cascadeStaggered staggers one side's, for the AVX2 build: a
// Quad holds two sections, a lane a side (section 2g's left and right, then section 2g + 1's), on
// interleaved pairs. A section's input is the first section's frame or the section before it's
// output two steps back (the high half of that value's y2), beside the value's first section's y2
// (its low half). Values are made in place: a Quad returned by value would have another ABI
// without AVX. (One side's sections through this same template ran half as slow again for three.)
struct BothSidesStaggered
{
    using Value = Quad;
    static constexpr int sides = 2;
    static BiquadState& state(const Section& s, int side) noexcept { return side == 0 ? *s.left : *s.right; }
    static void first(Value& x, const double* in, const Value& own) noexcept
    {
        x = Quad { in[0], in[1], own[0], own[1] };
    }
    static void next(Value& x, const Value& before, const Value& own) noexcept
    {
        x = Quad { before[2], before[3], own[0], own[1] };
    }
};

template <int N>
void cascadeStaggeredBoth(const Section* sections, double* audio, int frames) noexcept
{
    using Lanes = BothSidesStaggered;
    using V = typename Lanes::Value;
    constexpr int values = (N + 1) / 2, lead = 2 * (N - 1), sides = Lanes::sides;
    constexpr std::size_t size = (std::size_t) values;
    if (frames <= 0)
        return;
    V b0[size] {}, b1[size] {}, b2[size] {}, a1[size] {}, a2[size] {};
    V x1[size] {}, x2[size] {}, y1[size] {}, y2[size] {};
    const auto restore = [&](int k) __attribute__((always_inline))
    {
        for (int side = 0; side < sides; ++side)
        {
            const BiquadState& from = Lanes::state(sections[k], side);
            const int v = k / 2, lane = sides * (k % 2) + side;
            x1[v][lane] = from.x1, x2[v][lane] = from.x2, y1[v][lane] = from.y1, y2[v][lane] = from.y2;
        }
    };
#pragma GCC unroll 6
    for (int k = 0; k < N; ++k)
    {
        const Biquad& c = *sections[k].coefficients;
        for (int side = 0; side < sides; ++side)
        {
            const int v = k / 2, lane = sides * (k % 2) + side;
            b0[v][lane] = c.b0, b1[v][lane] = c.b1, b2[v][lane] = c.b2, a1[v][lane] = c.a1, a2[v][lane] = c.a2;
        }
        restore(k);
    }
    // One step, every value from the state before the step; OUT takes the last section's frame.
    const auto step = [&](const double* in, double* out) __attribute__((always_inline))
    {
        V x[size], y[size];
#pragma GCC unroll 3
        for (int g = 0; g < values; ++g)
        {
            if (g == 0)
                Lanes::first(x[0], in, y2[0]);
            else
                Lanes::next(x[g], y2[g == 0 ? 0 : g - 1], y2[g]);
            y[g] = b0[g] * x[g] + b1[g] * x1[g] + b2[g] * x2[g] - a1[g] * y1[g] - a2[g] * y2[g];
        }
#pragma GCC unroll 3
        for (int g = 0; g < values; ++g)
        {
            x2[g] = x1[g];
            x1[g] = x[g];
            y2[g] = y1[g];
            y1[g] = y[g];
        }
        if (out != nullptr)
            for (int side = 0; side < sides; ++side)
                out[side] = y[(N - 1) / 2][sides * ((N - 1) % 2) + side];
    };
    // The steps where a section joins or leaves, or the input has ended, check each section.
    const auto edgeStep = [&](int t) __attribute__((always_inline))
    {
        static constexpr double silence[2] = {};
#pragma GCC unroll 6
        for (int k = 1; k < N; ++k)
            if (t == 2 * k)
                restore(k);
        step(t < frames ? audio + sides * t : silence, t >= lead ? audio + sides * (t - lead) : nullptr);
#pragma GCC unroll 6
        for (int k = 0; k < N; ++k)
        {
            if (t == frames - 1 + 2 * k)
            {
                for (int side = 0; side < sides; ++side)
                {
                    BiquadState& to = Lanes::state(sections[k], side);
                    const int v = k / 2, lane = sides * (k % 2) + side;
                    to.x1 = x1[v][lane], to.x2 = x2[v][lane], to.y1 = y1[v][lane], to.y2 = y2[v][lane];
                }
            }
        }
    };
    const int end = frames + lead;
    int t = 0;
    for (; t <= lead && t < end; ++t)
        edgeStep(t);
    for (; t < frames - 1; ++t)
        step(audio + sides * t, audio + sides * (t - lead));
    for (; t < end; ++t)
        edgeStep(t);
}

// The sections of both sides in the AVX2 build: four or more begin with four staggered (three
// staggered run no faster than three interleaved).
void cascadeBothStaggered(const Section* on, int count, double* pairs, int frames) noexcept
{
    if (count < 4)
    {
        cascadeInGroups<BothSides>(on, count, pairs, frames);
        return;
    }
    cascadeStaggeredBoth<4>(on, pairs, frames);
    if (count == 5)
        cascadeOf<BothSides, 1>(on + 4, pairs, frames);
    else if (count == 6)
        cascadeOf<BothSides, 2>(on + 4, pairs, frames);
}

// Kept out of the AVX2 build of a side: one side's sections run a little slower there.
__attribute__((noinline)) void cascade(const TrackChainSettings& s, TrackChain::Side& side, double* audio,
                                       int frames) noexcept
{
    Section on[1 + TrackChainSettings::numBands];
    const int count = sectionsOn(s, side, side, on);
    switch (count)
    {
        case 3: cascadeStaggered<3>(on, audio, frames); break;
        case 4: cascadeStaggered<4>(on, audio, frames); break;
        case 5:
            cascadeStaggered<3>(on, audio, frames);
            cascadeOf<OneSide, 2>(on + 3, audio, frames);
            break;
        case 6:
            cascadeStaggered<3>(on, audio, frames);
            cascadeStaggered<3>(on + 3, audio, frames);
            break;
        default: cascadeInGroups<OneSide>(on, count, audio, frames); break;
    }
}

// `staggered`: the AVX2 build's cascade (cascadeBothStaggered).
template <bool staggered>
void processBoth(const TrackChainSettings& s, TrackChain::Side& left, TrackChain::Side& right, double* l, double* r,
                 int frames) noexcept
{
    Section on[1 + TrackChainSettings::numBands];
    const int sections = sectionsOn(s, left, right, on);
    if (! s.driveOn && sections == 0)
    {
        // Nothing to pair up for: crush alone (or nothing) runs on each side in place.
        left.crush(s, l, frames);
        right.crush(s, r, frames);
        return;
    }
    // Each stage is causal and keeps its state, so running all stages stretch by stretch gives the
    // values of running each stage over the whole period.
    for (int start = 0; start < frames; start += pairStretch)
    {
        const int n = frames - start < pairStretch ? frames - start : pairStretch;
        double pairs[2 * pairStretch];
        for (int i = 0; i < n; ++i)
        {
            pairs[2 * i] = l[start + i];
            pairs[2 * i + 1] = r[start + i];
        }
        if (s.driveOn)
            driveBoth(s, left, right, pairs, n);
        // The two sides' hold counters part when stereo starts again: crush runs side by side.
        left.crush(s, pairs, n, 2);
        right.crush(s, pairs + 1, n, 2);
        if constexpr (staggered)
            cascadeBothStaggered(on, sections, pairs, n);
        else
            cascadeInGroups<BothSides>(on, sections, pairs, n);
        for (int i = 0; i < n; ++i)
        {
            l[start + i] = pairs[2 * i];
            r[start + i] = pairs[2 * i + 1];
        }
    }
}

// The same loops built for AVX2. Without FMA in the target no multiply and add are fused (a fused
// one rounds once where the plain build rounds twice), so the values are the plain build's to the
// bit; the three-operand forms and wider registers only make the loops cheaper.
__attribute__((target("avx2"), flatten)) void processOneAvx2(const TrackChainSettings& s, TrackChain::Side& side,
                                                             double* audio, int frames) noexcept
{
    side.process(s, audio, frames);
}

__attribute__((target("avx2"), flatten)) void processBothAvx2(const TrackChainSettings& s, TrackChain::Side& left,
                                                              TrackChain::Side& right, double* l, double* r,
                                                              int frames) noexcept
{
    processBoth<true>(s, left, right, l, r, frames);
}

// The plain builds, kept out of TrackChain::process: inlined there, their loops' registers and stack
// made every call of it (the AVX2 builds' too) save and set up far more than it uses.
__attribute__((noinline)) void processOnePlain(const TrackChainSettings& s, TrackChain::Side& side, double* audio,
                                               int frames) noexcept
{
    side.process(s, audio, frames);
}

__attribute__((noinline)) void processBothPlain(const TrackChainSettings& s, TrackChain::Side& left,
                                                TrackChain::Side& right, double* l, double* r, int frames) noexcept
{
    processBoth<false>(s, left, right, l, r, frames);
}
} // namespace

void TrackChain::reset(double sampleRate) noexcept
{
    left.clear();
    right.clear();
    stereo = false;
    filterWasOn = false;
    for (auto& b : bandWasOn)
        b = false;
    fadeFrames = (int) (0.006 * sampleRate);
    if (fadeFrames < 1)
        fadeFrames = 1;
    fadeLeft = 0;
    avx2 = avx2Available();
}

void TrackChain::process(const TrackChainSettings& s, double* l, double* r, int frames, bool isStereo,
                         bool woke) noexcept
{
    if (woke)
    {
        left.clear();
        right.clear();
    }
    // A filter or band that comes on starts from rest rather than from stale state.
    if (s.filterOn && ! filterWasOn)
    {
        left.filter.clear();
        right.filter.clear();
    }
    filterWasOn = s.filterOn;
    // Most periods no band comes on or goes off: one compare of the five flags tells.
    if (__builtin_memcmp(s.bandOn, bandWasOn, sizeof(bandWasOn)) != 0)
    {
        for (int b = 0; b < TrackChainSettings::numBands; ++b)
        {
            if (s.bandOn[b] && ! bandWasOn[b])
            {
                left.band[b].clear();
                right.band[b].clear();
            }
            bandWasOn[b] = s.bandOn[b];
        }
    }

    if (isStereo && ! stereo)
    {
        right.clear();
        fadeLeft = fadeFrames;
    }
    stereo = isStereo;

    if (! isStereo)
    {
        if (avx2)
            processOneAvx2(s, left, l, frames);
        else
            processOnePlain(s, left, l, frames);
        for (int i = 0; i < frames; ++i)
            r[i] = l[i];
        return;
    }
    if (avx2)
        processBothAvx2(s, left, right, l, r, frames);
    else
        processBothPlain(s, left, right, l, r, frames);
    for (int i = 0; i < frames && fadeLeft > 0; ++i, --fadeLeft)
    {
        const double fade = 1.0 - (double) fadeLeft / (double) fadeFrames;
        r[i] = l[i] + (r[i] - l[i]) * fade;
    }
}
} // namespace quillon::dsp

namespace quillon::dsp
{
namespace
{
// Four frames in one Quad: the compiler leaves a loop over eight targets that might alias one
// another unvectorised, so the mixing loop says it itself. Each lane's arithmetic is a frame's.
// (Quads pass by reference: by value their ABI would depend on the build.)

inline void loadQuad(Quad& q, const double* at) noexcept { __builtin_memcpy(&q, at, sizeof(q)); }

inline void addQuad(double* at, const Quad& q) noexcept
{
    Quad sum;
    loadQuad(sum, at);
    sum += q;
    __builtin_memcpy(at, &sum, sizeof(sum));
}

// The panned pair goes into the mix and into the first SENDS of the listed send buses in one pass:
// each sample is read once and each target written once. The arithmetic is the per-target loops'
// own (pan gain ramp, then the send gain), so the sums are the same to the bit. Without `moving`
// both steps are zero and LEFT and RIGHT are already every sample's gains (left + stepLeft * k is
// left + stepLeft for any k when the step is zero, of either sign).
template <int sends, bool moving>
void panInto(const double* __restrict l, const double* __restrict r, int frames, double left, double stepLeft,
             double right, double stepRight, double* __restrict mixLeft, double* __restrict mixRight,
             double* const (&sendLeft)[3], double* const (&sendRight)[3], const double (&gain)[3]) noexcept
{
    double* const l0 = sendLeft[0];
    double* const r0 = sendRight[0];
    double* const l1 = sendLeft[1];
    double* const r1 = sendRight[1];
    double* const l2 = sendLeft[2];
    double* const r2 = sendRight[2];
    const double g0 = gain[0], g1 = gain[1], g2 = gain[2];
    int i = 0;
    {
        const Quad gainLeft = { left, left, left, left }, gainRight = { right, right, right, right };
        const Quad rampLeft = { stepLeft, stepLeft, stepLeft, stepLeft };
        const Quad rampRight = { stepRight, stepRight, stepRight, stepRight };
        const Quad q0 = { g0, g0, g0, g0 }, q1 = { g1, g1, g1, g1 }, q2 = { g2, g2, g2, g2 };
        Quad k = { 1.0, 2.0, 3.0, 4.0 }; // i + 1 for each lane, exactly
        for (; i + 4 <= frames; i += 4, k += 4.0)
        {
            Quad pl, pr;
            loadQuad(pl, l + i);
            loadQuad(pr, r + i);
            pl *= moving ? gainLeft + rampLeft * k : gainLeft;
            pr *= moving ? gainRight + rampRight * k : gainRight;
            addQuad(mixLeft + i, pl);
            addQuad(mixRight + i, pr);
            if constexpr (sends > 0)
            {
                addQuad(l0 + i, pl * q0);
                addQuad(r0 + i, pr * q0);
            }
            if constexpr (sends > 1)
            {
                addQuad(l1 + i, pl * q1);
                addQuad(r1 + i, pr * q1);
            }
            if constexpr (sends > 2)
            {
                addQuad(l2 + i, pl * q2);
                addQuad(r2 + i, pr * q2);
            }
        }
    }
    for (; i < frames; ++i)
    {
        const double k = (double) (i + 1);
        const double pl = l[i] * (moving ? left + stepLeft * k : left);
        const double pr = r[i] * (moving ? right + stepRight * k : right);
        mixLeft[i] += pl;
        mixRight[i] += pr;
        if constexpr (sends > 0)
        {
            l0[i] += pl * g0;
            r0[i] += pr * g0;
        }
        if constexpr (sends > 1)
        {
            l1[i] += pl * g1;
            r1[i] += pr * g1;
        }
        if constexpr (sends > 2)
        {
            l2[i] += pl * g2;
            r2[i] += pr * g2;
        }
    }
}

template <int sends>
void panIntoStillOrMoving(const double* l, const double* r, int frames, double left, double stepLeft, double right,
                          double stepRight, const TrackBusTargets& to, double* const (&sendLeft)[3],
                          double* const (&sendRight)[3], const double (&gain)[3]) noexcept
{
    if (stepLeft != 0.0 || stepRight != 0.0)
        panInto<sends, true>(l, r, frames, left, stepLeft, right, stepRight, to.mixLeft, to.mixRight, sendLeft,
                             sendRight, gain);
    else
        panInto<sends, false>(l, r, frames, left + stepLeft, 0.0, right + stepRight, 0.0, to.mixLeft, to.mixRight,
                              sendLeft, sendRight, gain);
}

// The panned pair into the mix and the `active` sends listed.
void panIntoActive(const double* l, const double* r, int frames, double left, double stepLeft, double right,
                   double stepRight, const TrackBusTargets& to, double* const (&sendLeft)[3],
                   double* const (&sendRight)[3], const double (&gain)[3], int active) noexcept
{
    switch (active)
    {
        case 0:
            panIntoStillOrMoving<0>(l, r, frames, left, stepLeft, right, stepRight, to, sendLeft, sendRight, gain);
            break;
        case 1:
            panIntoStillOrMoving<1>(l, r, frames, left, stepLeft, right, stepRight, to, sendLeft, sendRight, gain);
            break;
        case 2:
            panIntoStillOrMoving<2>(l, r, frames, left, stepLeft, right, stepRight, to, sendLeft, sendRight, gain);
            break;
        default:
            panIntoStillOrMoving<3>(l, r, frames, left, stepLeft, right, stepRight, to, sendLeft, sendRight, gain);
            break;
    }
}

// Its AVX2 build (four frames per instruction), the same values: see processBothAvx2.
__attribute__((target("avx2"), flatten)) void
panIntoActiveAvx2(const double* l, const double* r, int frames, double left, double stepLeft, double right,
                  double stepRight, const TrackBusTargets& to, double* const (&sendLeft)[3],
                  double* const (&sendRight)[3], const double (&gain)[3], int active) noexcept
{
    panIntoActive(l, r, frames, left, stepLeft, right, stepRight, to, sendLeft, sendRight, gain, active);
}

// The plain build, kept out of TrackMixer::mix for the reason given at processOnePlain.
__attribute__((noinline)) void panIntoActivePlain(const double* l, const double* r, int frames, double left,
                                                  double stepLeft, double right, double stepRight,
                                                  const TrackBusTargets& to, double* const (&sendLeft)[3],
                                                  double* const (&sendRight)[3], const double (&gain)[3],
                                                  int active) noexcept
{
    panIntoActive(l, r, frames, left, stepLeft, right, stepRight, to, sendLeft, sendRight, gain, active);
}
} // namespace

void TrackMixer::mix(const double* l, const double* r, int frames, double leftGain, double rightGain,
                     const double (&sends)[3], bool tap, bool jump, const TrackBusTargets& to) noexcept
{
    if (tap)
        for (int i = 0; i < frames; ++i)
            to.tap[i] += (l[i] + r[i]) * 0.5;

    if (jump)
    {
        left = leftGain;
        right = rightGain;
    }
    const double stepLeft = frames > 0 ? (leftGain - left) / frames : 0.0;
    const double stepRight = frames > 0 ? (rightGain - right) / frames : 0.0;

    // Sends at or below 0.0001 are skipped; the others are listed in bus order.
    double* sendLeft[3] = {};
    double* sendRight[3] = {};
    double gain[3] = {};
    int active = 0;
    for (int s = 0; s < 3; ++s)
    {
        if (sends[s] > 0.0001)
        {
            sendLeft[active] = to.sendLeft[s];
            sendRight[active] = to.sendRight[s];
            gain[active] = sends[s];
            ++active;
        }
    }
    if (avx2)
        panIntoActiveAvx2(l, r, frames, left, stepLeft, right, stepRight, to, sendLeft, sendRight, gain, active);
    else
        panIntoActivePlain(l, r, frames, left, stepLeft, right, stepRight, to, sendLeft, sendRight, gain, active);
    left = leftGain;
    right = rightGain;
}
} // namespace quillon::dsp
