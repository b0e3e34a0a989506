#pragma once

#include "engine/csound/opcodes/SampleTable.h"

namespace quillon::dsp
{
// Plays a region of a sample table at a varying speed with linear interpolation, forwards or
// backwards, once or looping. Plain data (the engine allocates it without constructors): call
// start() before use. The table holds `channels` (1 or 2) interleaved channels of `frames` frames,
// in any SampleFormat: each value becomes a double as it is read.
struct SamplePlayer
{
    const void* table;
    SampleFormat format;
    int frames, channels;
    double position;
    int loopStart, loopEnd;
    bool loop, done;

    // `first` is the starting frame; a looping player wraps inside [start, end).
    void start(const double* data, int tableFrames, int tableChannels, double first, bool looping, int start,
               int end) noexcept;
    // The same for values of `dataFormat`.
    void start(const void* data, SampleFormat dataFormat, int tableFrames, int tableChannels, double first,
               bool looping, int start, int end) noexcept;

    // Writes `count` frames of the sample times `amp` into left and right (a mono sample into both),
    // advancing by `speed` frames per frame (negative plays backwards).
    void process(const double* amp, double speed, double* left, double* right, int count) noexcept;

    // The same, added to what left and right hold.
    void addInto(const double* amp, double speed, double* left, double* right, int count) noexcept;
    // The same with one gain for every frame.
    void addInto(double gain, double speed, double* left, double* right, int count) noexcept;

private:
    // A period of whole frames at unit speed inside the table, or false (nothing done).
    template <bool adding, bool sameGain, typename Value>
    bool wholePeriod(const double* amp, double gain, double speed, double* left, double* right, int count) noexcept;
    template <bool adding, bool sameGain>
    bool wholePeriod(const double* amp, double gain, double speed, double* left, double* right, int count) noexcept;
    template <bool adding, typename Value>
    void render(const double* amp, double speed, double* left, double* right, int count) noexcept;
    template <bool adding>
    void render(const double* amp, double speed, double* left, double* right, int count) noexcept;
};
} // namespace quillon::dsp
