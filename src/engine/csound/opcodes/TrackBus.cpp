#include "engine/csound/opcodes/TrackBus.h"

#include <algorithm>
#include <cmath>

namespace quillon::dsp
{
namespace
{
// LFO targets, in the host's order.
enum LfoTarget
{
    lfoFilter = 1,
    lfoReso = 2,
    lfoPan = 4,
    lfoDrive = 5,
    lfoCrush = 6,
    lfoSend1 = 7
};
constexpr int lfoTargets = 11;
// The sounding hit's locks, per track.
enum HitLock
{
    hitFilter,
    hitReso,
    hitCrush,
    hitPan,
    hitSend1,
    hitAny = 7
};
constexpr int hitSlots = 8;
constexpr double pi = 3.14159265358979323846;


// One glide step: the one-pole of a 3 ms half-time, or a jump when `smooth` is off.
void step(double& value, double target, bool smooth, double coefficient) noexcept
{
    value = smooth ? target + (value - target) * coefficient : target;
}
} // namespace

void TrackBus::start(int trackNumber, double rate, double controlRate) noexcept
{
    track = trackNumber;
    sampleRate = rate;
    idlePeriods = (int) (0.5 * controlRate);
    glidePeriods = (int) (0.03 * controlRate) + 1;
    glideCoefficient = std::pow(0.5, 1.0 / (0.003 * controlRate));

    asleep = true;
    woke = false;
    seenHits = -1.0;
    moving = 0;
    driveHalf = filterHalf = half = false;
    driveOn = filterOn = highPass = stereo = tap = false;
    eqOn = eqOnBefore = false;
    driveMode = 0;
    preTo = normTo = 1.0;
    evenTo = cutoffTo = qTo = compTo = leftTo = rightTo = 0.0;
    pre = norm = even = cutoff = q = comp = left = right = 0.0;
    crushFor = filterFor = panFor = std::nan(""); // matches no setting: the first read works them out
    for (int s = 0; s < 3; ++s)
        sendTo[s] = send[s] = 0.0;
    for (int b = 0; b < 5; ++b)
    {
        eqGain[b] = eqFreq[b] = eqQ[b] = 0.0;
        bandSetFor[b][0] = bandSetFor[b][1] = bandSetFor[b][2] = 0.0;
    }
    for (auto& w : changeWatch)
        w = 0.0;
    settings = {};
    chain.reset(rate);
    mixer.reset();
}

bool TrackBus::perform(const TrackBusSources& from, double tick, bool slowPeriod, double* inLeft, double* inRight,
                       int frames, const TrackBusTargets& to) noexcept
{
    // Sleep while the track has been silent long enough for its filters to come to rest.
    if (tick - from.lastOutput[track] > (double) idlePeriods)
    {
        asleep = true;
        seenHits = -1.0;
        driveHalf = filterHalf = half = false;
        return false;
    }

    const double hits = from.hits[track];
    if (slowPeriod || hits != seenHits)
    {
        const bool newHit = hits != seenHits;
        seenHits = hits;
        woke = asleep;
        asleep = false;
        readSettings(from, tick, newHit);
    }

    if (moving > 0)
    {
        --moving;
        glide();
    }

    settings.driveOn = driveOn;
    settings.driveMode = driveMode;
    settings.pre = pre;
    settings.norm = norm;
    settings.even = even;
    settings.filterOn = filterOn;

    chain.process(settings, inLeft, inRight, frames, stereo, woke);
    mixer.mix(inLeft, inRight, frames, left, right, send, tap, woke, to);
    woke = false;
    return true;
}

void TrackBus::readSettings(const TrackBusSources& from, double tick, bool newHit) noexcept
{
    const auto channel = [&from](int c) { return *from.channel[c]; };
    double drive = channel(TrackBusSources::drive);
    const double mode = channel(TrackBusSources::driveMode);
    double filter = channel(TrackBusSources::filter);
    double reso = channel(TrackBusSources::reso);
    double crush = channel(TrackBusSources::crush);
    double pan = channel(TrackBusSources::pan);
    double sends[3] = { channel(TrackBusSources::send1), channel(TrackBusSources::send2),
                        channel(TrackBusSources::send3) };

    // Locks of the sounding hit, when it has any.
    const double* lock = from.hitLocks + track * hitSlots;
    if (lock[hitAny] > 0.0)
    {
        const auto locked = [](double value, double fallback) { return value > -99.0 ? value : fallback; };
        filter = locked(lock[hitFilter], filter);
        reso = locked(lock[hitReso], reso);
        crush = locked(lock[hitCrush], crush);
        pan = locked(lock[hitPan], pan);
        for (int s = 0; s < 3; ++s)
            sends[s] = locked(lock[hitSend1 + s], sends[s]);
    }
    // LFO offsets, while an LFO moves this track.
    if (from.modulated[track] > 0.0)
    {
        const double* mod = from.modulation + track * lfoTargets;
        drive = std::clamp(drive + mod[lfoDrive], 0.0, 1.0);
        filter = std::clamp(filter + mod[lfoFilter], -1.0, 1.0);
        reso = std::clamp(reso + mod[lfoReso], 0.0, 1.0);
        crush = std::clamp(crush + mod[lfoCrush], 0.0, 1.0);
        pan = std::clamp(pan + mod[lfoPan], -1.0, 1.0);
        for (int s = 0; s < 3; ++s)
            sends[s] = std::clamp(sends[s] + mod[lfoSend1 + s], 0.0, 1.0);
    }

    // Drive: pre-gain, normalisation and the even part; a drive that comes on starts at its value.
    const bool driveWasOn = driveOn;
    driveOn = drive > 0.001;
    if (driveOn && ! driveWasOn)
        driveHalf = false;
    driveMode = mode > 1.5 ? 2 : (mode > 0.5 ? 1 : 0);
    preTo = 1.0 + drive * drive * 24.0;
    evenTo = driveMode == 1 ? 0.3 * drive : 0.0;
    const double x = std::min(preTo, 3.0);
    normTo = (1.0 - evenTo) * (27.0 + 9.0 * x * x) / (x * (27.0 + x * x));

    // What pow and cos make of a setting is kept until the setting moves (LFOs move few of them).
    if (crush != crushFor)
    {
        crushFor = crush;
        settings.crushOn = crush > 0.001;
        settings.steps = std::max(1.0, std::round(std::pow(2.0, 16.0 - crush * 13.0)));
        settings.hold = 1.0 + crush * crush * 15.0;
    }

    // Filter: a filter that comes on starts at its cutoff.
    const double amount = std::abs(filter);
    const bool filterWasOn = filterOn;
    filterOn = amount > 0.002;
    if (filterOn && ! filterWasOn)
        filterHalf = false;
    highPass = filter >= 0.0;
    if (filter != filterFor)
    {
        filterFor = filter;
        cutoffTo = filter < 0.0 ? 20000.0 * std::pow(2.0, -amount * 9.6) : 16.0 * std::pow(2.0, amount * 10.0);
    }
    qTo = 0.6 + reso * reso * 9.4;
    compTo = 1.0 / (1.0 + reso * 0.6);

    // The EQ is set in the editor: its fifteen channels are read every sixteenth period.
    eqOn = channel(TrackBusSources::eqBypass) != (double) track;
    const auto period = (long long) tick;
    if (woke || newHit || period % 16 == 0 || eqOn != eqOnBefore)
    {
        if (eqOn)
        {
            for (int b = 0; b < 5; ++b)
            {
                eqGain[b] = channel(TrackBusSources::lowShelfGain + b);
                eqFreq[b] = channel(TrackBusSources::lowShelfFreq + 2 * b);
                eqQ[b] = channel(TrackBusSources::lowShelfQ + 2 * b);
            }
        }
        // Low shelf, three bells, high shelf.
        for (int b = 0; b < 5; ++b)
            setBand(b, b == 0 ? 0 : (b == 4 ? 2 : 1));
    }
    eqOnBefore = eqOn;

    tap = channel(TrackBusSources::eqTap) == (double) track;
    // Stereo while a stereo voice sounded within the idle time.
    stereo = tick - from.lastStereo[track] <= (double) idlePeriods;

    // Equal-power pan, centre at unity.
    if (pan != panFor)
    {
        panFor = pan;
        leftTo = pan > 0.0 ? std::cos(pan * pi * 0.5) : 1.0;
        rightTo = pan < 0.0 ? std::cos(-pan * pi * 0.5) : 1.0;
    }
    for (int s = 0; s < 3; ++s)
        sendTo[s] = sends[s];

    // Let the glides run for ten of their time constants after any of their targets moved.
    const double watched[14] = { preTo,
                                 normTo,
                                 evenTo,
                                 driveOn ? 1.0 : 0.0,
                                 cutoffTo,
                                 qTo,
                                 compTo,
                                 filterOn ? 1.0 : 0.0,
                                 highPass ? 1.0 : 0.0,
                                 leftTo,
                                 rightTo,
                                 sends[0],
                                 sends[1],
                                 sends[2] };
    bool changed = false;
    for (int w = 0; w < 14; ++w)
    {
        changed = changed || watched[w] != changeWatch[w];
        changeWatch[w] = watched[w];
    }
    if (changed || woke)
        moving = glidePeriods;
}

// One EQ band: on while its gain is not flat; its coefficients (the editor's response curve)
// follow changes. SHAPE: 0 low shelf, 1 bell, 2 high shelf.
void TrackBus::setBand(int b, int shape) noexcept
{
    const bool wasOn = settings.bandOn[b]; // as the last period ran it
    const bool on = eqOn && std::abs(eqGain[b]) >= 0.05;
    settings.bandOn[b] = on;
    if (! on)
        return;
    if (wasOn && bandSetFor[b][0] == eqFreq[b] && bandSetFor[b][1] == eqGain[b] && bandSetFor[b][2] == eqQ[b])
        return;
    bandSetFor[b][0] = eqFreq[b];
    bandSetFor[b][1] = eqGain[b];
    bandSetFor[b][2] = eqQ[b];

    const double f = std::clamp(eqFreq[b], 20.0, 20000.0);
    const double ql = std::clamp(eqQ[b], 0.1, 20.0);
    const double v = std::pow(10.0, eqGain[b] / 20.0);
    const double k = std::tan(pi * f / sampleRate);
    const double k2 = k * k;
    const double sq = std::sqrt(2.0 * v) * k;
    const double a0 = 1.0 + k / ql + k2;
    const double a1 = 2.0 * (k2 - 1.0);
    const double a2 = 1.0 - k / ql + k2;
    if (shape == 0)
        settings.band[b].set(1.0 + sq + v * k2, 2.0 * (v * k2 - 1.0), 1.0 - sq + v * k2, a0, a1, a2);
    else if (shape == 2)
        settings.band[b].set(v + sq + k2, 2.0 * (k2 - v), v - sq + k2, a0, a1, a2);
    else
        settings.band[b].set(1.0 + v * k / ql + k2, a1, 1.0 - v * k / ql + k2, a0, a1, a2);
}

void TrackBus::glide() noexcept
{
    const double c = glideCoefficient;
    if (driveOn)
    {
        step(pre, preTo, driveHalf, c);
        driveHalf = true;
        step(norm, normTo, half, c);
        step(even, evenTo, half, c);
    }
    // The two-pole low- or high-pass of the bilinear transform with a prewarped cutoff; the
    // resonance make-up gain rides in the numerator.
    if (filterOn)
    {
        step(cutoff, cutoffTo, filterHalf, c);
        filterHalf = true;
        step(q, qTo, half, c);
        step(comp, compTo, half, c);
        const double k = std::tan(pi * std::clamp(cutoff, 10.0, 0.49 * sampleRate) / sampleRate);
        const double k2 = k * k;
        const double b0 = (highPass ? 1.0 : k2) * comp;
        const double b1 = (highPass ? -2.0 : 2.0 * k2) * comp;
        settings.filter.set(b0, b1, b0, 1.0 + k / q + k2, 2.0 * (k2 - 1.0), 1.0 - k / q + k2);
    }
    step(left, leftTo, half, c);
    step(right, rightTo, half, c);
    for (int s = 0; s < 3; ++s)
        step(send[s], sendTo[s], half, c);
    half = true;
}
} // namespace quillon::dsp
