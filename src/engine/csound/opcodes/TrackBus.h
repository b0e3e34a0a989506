#pragma once

#include "engine/csound/opcodes/TrackChain.h"

namespace quillon::dsp
{
// What a track bus reads from the engine each control period. Plain pointers into the engine's
// channels and tables, looked up once when the bus starts.
struct TrackBusSources
{
    // Channels of this track, in this order.
    enum Channel
    {
        drive,
        driveMode,
        filter,
        reso,
        crush,
        pan,
        send1,
        send2,
        send3,
        lowShelfGain,
        bell1Gain,
        bell2Gain,
        bell3Gain,
        highShelfGain,
        lowShelfFreq,
        lowShelfQ,
        bell1Freq,
        bell1Q,
        bell2Freq,
        bell2Q,
        bell3Freq,
        bell3Q,
        highShelfFreq,
        highShelfQ,
        eqBypass,
        eqTap,
        numChannels
    };
    const double* channel[numChannels];

    const double* lastOutput; // per track: control period of the last voice output
    const double* lastStereo; // per track: the same for stereo voices
    const double* hits; // per track: hits started
    const double* hitLocks; // per track * 8: the sounding hit's locked values (-100: none), then "any"
    const double* modulation; // per track * 11: summed LFO offsets per target
    const double* modulated; // per track: 1 while an LFO moves it
};

// A track bus: drive, crush, DJ filter, five-band EQ, pan and sends, with its settings read from
// the channels and overridden by the sounding hit's locks and the LFOs. The settings are read
// every fourth period (the LFOs move no faster), at once on a new hit and on waking; the bus
// sleeps once its track has been silent for half a second. Values that would step glide with a
// 3 ms half-time for a while after they move, except on waking, where they start where they stand.
// Plain data: the engine allocates it without constructors; call start() first.
struct TrackBus
{
    int track;
    double sampleRate;
    int idlePeriods, glidePeriods;
    double glideCoefficient; // per period, for a 3 ms half-time

    bool asleep, woke;
    double seenHits;
    int moving;
    bool driveHalf, filterHalf, half; // false: the next glide step jumps to its target

    // Targets, as last read.
    bool driveOn, filterOn, highPass, eqOn, eqOnBefore, stereo, tap;
    int driveMode;
    double preTo, normTo, evenTo, cutoffTo, qTo, compTo, leftTo, rightTo, sendTo[3];
    double eqGain[5], eqFreq[5], eqQ[5];
    double bandSetFor[5][3];
    double crushFor, filterFor, panFor; // the settings the values worked out from them were for
    double changeWatch[14];

    // Glided values.
    double pre, norm, even, cutoff, q, comp, left, right, send[3];

    TrackChainSettings settings;
    TrackChain chain;
    TrackMixer mixer;

    void start(int trackNumber, double rate, double controlRate) noexcept;

    // One control period: reads settings when due, then runs the audio of `in` into the targets.
    // Returns false while asleep (nothing is added).
    bool perform(const TrackBusSources& from, double tick, bool slowPeriod, double* inLeft, double* inRight, int frames,
                 const TrackBusTargets& to) noexcept;

private:
    void readSettings(const TrackBusSources& from, double tick, bool newHit) noexcept;
    void setBand(int band, int shape) noexcept;
    void glide() noexcept;
};
} // namespace quillon::dsp
