#pragma once

#include "engine/csound/opcodes/SamplePlayer.h"

namespace quillon::dsp
{
// The sounding part of one track voice, per control period: its sample at the played speed (the
// pitch LFO bends it, within the speeds the sample table was reserved for), faded out over 3 ms
// once a newer hit or a choke cuts it, added into its track's audio. Plain data: the engine
// allocates it without constructors; call start() first.
struct TrackVoice
{
    SamplePlayer player;
    double speed, ratio;
    double cutGeneration;
    double cut, cutStep;
    bool cutting;

    // `speed`: frames per frame (negative backwards); `ratio`: its size. However far the LFO
    // bends it, the size stays within 1/8 .. 8.
    void start(const SamplePlayer& configured, double playSpeed, double pitchRatio, double generation,
               double controlRate) noexcept;

    // Adds `frames` frames times `amp` into left and right. `generation` is the track's cut
    // count now, `bend` the pitch LFO's offset in octaves (or 0). Returns false once the voice
    // has faded out after a cut.
    bool perform(const double* amp, double generation, double bend, double* left, double* right, int frames) noexcept;
    // The same with one `amp` for every frame.
    bool perform(double amp, double generation, double bend, double* left, double* right, int frames) noexcept;

private:
    // `amp[i]`, or `held` for every frame when amp is null.
    bool performWith(const double* amp, double held, double generation, double bend, double* left, double* right,
                     int frames) noexcept;
};
} // namespace quillon::dsp
