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
    if (s.crushOn)
    {
        // Sample and hold at a fractional period, then fewer amplitude steps.
        const double steps = s.steps, step = 1.0 / s.steps;
        for (int i = 0; i < frames; ++i)
        {
            if (holdIndex < (double) holdCount)
            {
                holdIndex += s.hold;
                holdValue = audio[i];
            }
            ++holdCount;
            audio[i] = roundOf (holdValue * steps) * step;
        }
        // Keep the counters small; only their difference matters.
        if (holdCount > (1L << 30))
        {
            holdIndex -= (double) holdCount;
            holdCount = 0;
        }
    }
    if (s.filterOn)
        filter.process (s.filter, audio, frames);
    for (int b = 0; b < TrackChainSettings::numBands; ++b)
        if (s.bandOn[b])
            band[b].process (s.band[b], audio, frames);
}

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

    left.process (s, l, frames);
    if (! isStereo)
    {
        for (int i = 0; i < frames; ++i)
            r[i] = l[i];
        return;
    }
    right.process (s, r, frames);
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
void addScaled (double* __restrict out, const double* __restrict in, int frames, double gain) noexcept
{
    for (int i = 0; i < frames; ++i)
        out[i] += in[i] * gain;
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
    // Panned once into a scratch pair, then added where it goes in plain (vectorisable) loops.
    constexpr int chunk = 64;
    double pl[chunk], pr[chunk];
    const double stepLeft = frames > 0 ? (leftGain - left) / frames : 0.0;
    const double stepRight = frames > 0 ? (rightGain - right) / frames : 0.0;
    for (int start = 0; start < frames; start += chunk)
    {
        const int n = frames - start < chunk ? frames - start : chunk;
        for (int i = 0; i < n; ++i)
        {
            const double k = (double) (start + i + 1);
            pl[i] = l[start + i] * (left + stepLeft * k);
            pr[i] = r[start + i] * (right + stepRight * k);
        }
        addScaled (to.mixLeft + start, pl, n, 1.0);
        addScaled (to.mixRight + start, pr, n, 1.0);
        for (int s = 0; s < 3; ++s)
        {
            if (sends[s] > 0.0001)
            {
                addScaled (to.sendLeft[s] + start, pl, n, sends[s]);
                addScaled (to.sendRight[s] + start, pr, n, sends[s]);
            }
        }
    }
    left = leftGain;
    right = rightGain;
}
} // namespace quillon::dsp
