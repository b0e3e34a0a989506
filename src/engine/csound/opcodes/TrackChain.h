#pragma once

#include "engine/csound/opcodes/Biquad.h"

namespace quillon::dsp
{
// What one control period of a track bus applies, as the orchestra computed it: drive, bit crush,
// the DJ filter and the five EQ bands (low shelf, three bells, high shelf).
struct TrackChainSettings
{
    static constexpr int numBands = 5;

    bool driveOn;
    int driveMode; // 0 tape, 1 tube, 2 fuzz
    double pre, norm, even;
    bool crushOn;
    double hold; // samples each crushed value is held, >= 1
    double steps; // rounding steps per unit
    bool filterOn;
    Biquad filter;
    bool bandOn[numBands];
    Biquad band[numBands];
};

// The per-track effect chain of the track buses for both sides. Plain data (the engine allocates
// it without constructors): call reset() before use. The right side runs its own state only while
// the track plays stereo; when stereo comes back it starts from rest and fades in from the left
// side's output over 6 ms.
struct TrackChain
{
    struct Side
    {
        BiquadState filter;
        BiquadState band[TrackChainSettings::numBands];
        double dcIn, dcOut;
        double holdIndex, holdValue;
        long holdCount;

        void clear() noexcept;
        void process(const TrackChainSettings& s, double* audio, int frames) noexcept;
        // Every `stride`-th value of `audio`, `frames` of them (2: one side of an interleaved pair).
        void crush(const TrackChainSettings& s, double* audio, int frames, int stride = 1) noexcept;
    };

    Side left, right;
    bool stereo, filterWasOn;
    bool bandWasOn[TrackChainSettings::numBands];
    int fadeFrames, fadeLeft;
    bool avx2; // runs the loops' AVX2 build, which gives the same values; reset() sets it where it can run

    // Whether this processor runs the AVX2 build.
    static bool avx2Available() noexcept;

    void reset(double sampleRate) noexcept;
    // Runs `frames` samples of both sides in place; without `isStereo` the right side becomes a copy
    // of the left. `woke` starts every filter from rest, as after the bus slept.
    void process(const TrackChainSettings& s, double* l, double* r, int frames, bool isStereo, bool woke) noexcept;
};

// tanh's rational fit x (27 + x^2) / (27 + 9 x^2), flat from |x| = 3 on: about 2 % off tanh.
inline double softClip(double x) noexcept
{
    x = x < -3.0 ? -3.0 : (x > 3.0 ? 3.0 : x);
    const double x2 = x * x;
    return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}
} // namespace quillon::dsp

namespace quillon::dsp
{
// Where a track bus's output goes: the main mix, the three send buses and the EQ analyser tap.
struct TrackBusTargets
{
    double* mixLeft;
    double* mixRight;
    double* sendLeft[3];
    double* sendRight[3];
    double* tap;
};

// Adds a track bus's output into its targets: panned into the mix and the sends, unpanned into
// the analyser tap. The pan gains ramp sample by sample from the previous period's values, so a
// pan move never steps. Plain data: call reset() before use.
struct TrackMixer
{
    double left, right;
    bool avx2; // as TrackChain::avx2

    void reset() noexcept
    {
        left = right = 0.0;
        avx2 = TrackChain::avx2Available();
    }

    // `jump` takes the new pan gains at once (a bus that wakes starts where its settings stand);
    // sends at or below 0.0001 are skipped.
    void mix(const double* l, const double* r, int frames, double leftGain, double rightGain, const double (&sends)[3],
             bool tap, bool jump, const TrackBusTargets& to) noexcept;
};
} // namespace quillon::dsp
