#include "engine/csound/opcodes/TrackChain.h"

#include "engine/FastRounding.h"

namespace quillon::dsp
{
namespace
{
constexpr double dcBlockGain = 0.998;
} // namespace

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

void TrackChain::Side::process (const TrackChainSettings& s, double* audio, int frames) noexcept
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
                const double y = softClip (x * pre) * norm + x * x * even;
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
                audio[i] = softClip (audio[i] * pre) * norm;
        }
    }
    crush (s, audio, frames);
    if (s.filterOn)
        filter.process (s.filter, audio, frames);
    for (int b = 0; b < TrackChainSettings::numBands; ++b)
        if (s.bandOn[b])
            band[b].process (s.band[b], audio, frames);
}

void TrackChain::Side::crush (const TrackChainSettings& s, double* audio, int frames, int stride) noexcept
{
    if (! s.crushOn)
        return;
    // Sample and hold at a fractional period, then fewer amplitude steps.
    const double steps = s.steps, step = 1.0 / s.steps;
    for (int i = 0; i < frames; ++i)
    {
        double& value = audio[i * stride];
        if (holdIndex < (double) holdCount)
        {
            holdIndex += s.hold;
            holdValue = value;
        }
        ++holdCount;
        value = roundOf (holdValue * steps) * step;
    }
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
using Pair = double __attribute__ ((vector_size (16)));
constexpr int pairStretch = 64;

inline Pair both (double value) noexcept { return Pair { value, value }; }

inline Pair load (const double* pair) noexcept
{
    Pair p;
    __builtin_memcpy (&p, pair, sizeof (p));
    return p;
}

inline void store (double* pair, Pair p) noexcept { __builtin_memcpy (pair, &p, sizeof (p)); }

inline void split (Pair p, double& left, double& right) noexcept
{
    left = p[0];
    right = p[1];
}

inline Pair softClipBoth (Pair x) noexcept
{
    x = x < -3.0 ? both (-3.0) : (x > 3.0 ? both (3.0) : x);
    const Pair x2 = x * x;
    return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}

void driveBoth (const TrackChainSettings& s, TrackChain::Side& left, TrackChain::Side& right, double* pairs,
                int frames) noexcept
{
    const Pair pre = both (s.pre), norm = both (s.norm), even = both (s.even);
    if (s.driveMode == 2)
    {
        for (int i = 0; i < frames; ++i)
        {
            const Pair v = load (pairs + 2 * i) * pre * 2.0;
            store (pairs + 2 * i, (v < -0.5 ? both (-0.5) : (v > 0.5 ? both (0.5) : v)) * 1.6);
        }
    }
    else if (s.driveMode == 1)
    {
        Pair in = { left.dcIn, right.dcIn }, out = { left.dcOut, right.dcOut };
        for (int i = 0; i < frames; ++i)
        {
            const Pair x = load (pairs + 2 * i);
            const Pair y = softClipBoth (x * pre) * norm + x * x * even;
            out = y - in + dcBlockGain * out;
            in = y;
            store (pairs + 2 * i, out);
        }
        split (in, left.dcIn, right.dcIn);
        split (out, left.dcOut, right.dcOut);
    }
    else
    {
        for (int i = 0; i < frames; ++i)
            store (pairs + 2 * i, softClipBoth (load (pairs + 2 * i) * pre) * norm);
    }
}

void filterBoth (const Biquad& c, BiquadState& left, BiquadState& right, double* pairs, int frames) noexcept
{
    const Pair b0 = both (c.b0), b1 = both (c.b1), b2 = both (c.b2), a1 = both (c.a1), a2 = both (c.a2);
    Pair x1 = { left.x1, right.x1 }, x2 = { left.x2, right.x2 }, y1 = { left.y1, right.y1 }, y2 = { left.y2, right.y2 };
    for (int i = 0; i < frames; ++i)
    {
        const Pair x = load (pairs + 2 * i);
        const Pair y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        store (pairs + 2 * i, y);
    }
    split (x1, left.x1, right.x1);
    split (x2, left.x2, right.x2);
    split (y1, left.y1, right.y1);
    split (y2, left.y2, right.y2);
}

void processBoth (const TrackChainSettings& s, TrackChain::Side& left, TrackChain::Side& right, double* l, double* r,
                  int frames) noexcept
{
    bool anyBand = false;
    for (int b = 0; b < TrackChainSettings::numBands; ++b)
        anyBand = anyBand || s.bandOn[b];
    if (! s.driveOn && ! s.filterOn && ! anyBand)
    {
        // Nothing to pair up for: crush alone (or nothing) runs on each side in place.
        left.crush (s, l, frames);
        right.crush (s, r, frames);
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
            driveBoth (s, left, right, pairs, n);
        // The two sides' hold counters part when stereo starts again: crush runs side by side.
        left.crush (s, pairs, n, 2);
        right.crush (s, pairs + 1, n, 2);
        if (s.filterOn)
            filterBoth (s.filter, left.filter, right.filter, pairs, n);
        for (int b = 0; b < TrackChainSettings::numBands; ++b)
            if (s.bandOn[b])
                filterBoth (s.band[b], left.band[b], right.band[b], pairs, n);
        for (int i = 0; i < n; ++i)
        {
            l[start + i] = pairs[2 * i];
            r[start + i] = pairs[2 * i + 1];
        }
    }
}
} // namespace

void TrackChain::reset (double sampleRate) noexcept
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
}

void TrackChain::process (const TrackChainSettings& s, double* l, double* r, int frames, bool isStereo, bool woke) noexcept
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
    for (int b = 0; b < TrackChainSettings::numBands; ++b)
    {
        if (s.bandOn[b] && ! bandWasOn[b])
        {
            left.band[b].clear();
            right.band[b].clear();
        }
        bandWasOn[b] = s.bandOn[b];
    }

    if (isStereo && ! stereo)
    {
        right.clear();
        fadeLeft = fadeFrames;
    }
    stereo = isStereo;

    if (! isStereo)
    {
        left.process (s, l, frames);
        for (int i = 0; i < frames; ++i)
            r[i] = l[i];
        return;
    }
    processBoth (s, left, right, l, r, frames);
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
// The panned pair goes into the mix and into the first SENDS of the listed send buses in one pass:
// each sample is read once and each target written once. The arithmetic is the per-target loops'
// own (pan gain ramp, then the send gain), so the sums are the same to the bit.
template <int sends>
void panInto (const double* __restrict l, const double* __restrict r, int frames, double left, double stepLeft,
              double right, double stepRight, double* __restrict mixLeft, double* __restrict mixRight,
              double* const (&sendLeft)[3], double* const (&sendRight)[3], const double (&gain)[3]) noexcept
{
    double* __restrict l0 = sendLeft[0];
    double* __restrict r0 = sendRight[0];
    double* __restrict l1 = sendLeft[1];
    double* __restrict r1 = sendRight[1];
    double* __restrict l2 = sendLeft[2];
    double* __restrict r2 = sendRight[2];
    const double g0 = gain[0], g1 = gain[1], g2 = gain[2];
    for (int i = 0; i < frames; ++i)
    {
        const double k = (double) (i + 1);
        const double pl = l[i] * (left + stepLeft * k);
        const double pr = r[i] * (right + stepRight * k);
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
} // namespace

void TrackMixer::mix (const double* l, const double* r, int frames, double leftGain, double rightGain,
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
    switch (active)
    {
        case 0: panInto<0> (l, r, frames, left, stepLeft, right, stepRight, to.mixLeft, to.mixRight, sendLeft, sendRight, gain); break;
        case 1: panInto<1> (l, r, frames, left, stepLeft, right, stepRight, to.mixLeft, to.mixRight, sendLeft, sendRight, gain); break;
        case 2: panInto<2> (l, r, frames, left, stepLeft, right, stepRight, to.mixLeft, to.mixRight, sendLeft, sendRight, gain); break;
        default: panInto<3> (l, r, frames, left, stepLeft, right, stepRight, to.mixLeft, to.mixRight, sendLeft, sendRight, gain); break;
    }
    left = leftGain;
    right = rightGain;
}
} // namespace quillon::dsp
