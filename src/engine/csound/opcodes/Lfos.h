#pragma once

#include <cmath>
#include <cstdint>

namespace quillon::dsp
{
// Whether std::fmod (count, n) is 0: for the engine's period count, a whole number, the remainder
// of the integer (fmod costs as much as the rest of a period's clock); anything else asks fmod.
inline bool periodMultipleOf(double count, int n) noexcept
{
    if (count >= -4.0e18 && count <= 4.0e18)
    {
        const auto whole = (int64_t) count;
        if ((double) whole == count)
            return whole % n == 0;
    }
    return std::fmod(count, (double) n) == 0.0;
}

// The eight LFOs. Each reads its shape, period (beats), depth, track (1..12) and target from the
// channels every sixteenth call, and adds value x depth (smoothed over about 1 ms) onto its
// track's target in the modulation table (track * 11 + target), marking the track as moved.
// Shapes: 0 sine, 1 triangle, 2 saw, 3 square, 4 random (a new value each cycle). Plain data:
// the engine allocates it without constructors; call start() first.
struct Lfos
{
    static constexpr int count = 8;
    static constexpr int targets = 11;
    static constexpr int tracks = 12;

    enum Setting
    {
        shape,
        period,
        depth,
        track,
        target,
        numSettings
    };
    struct Lfo
    {
        double setting[numSettings];
        double held, previousPhase, smooth;
        uint32_t random;
    };

    Lfo lfo[count];
    bool readDue;
    double smoothing; // one-pole coefficient per call

    // The smoothing takes one control period's step of a 1 ms half-time per call, however often
    // the LFOs are called (every fourth period): quick enough to round off the square's edges.
    void start(double controlRate) noexcept;

    // `channel[lfo][setting]` points at the settings; `modulation` has 16 x 11 entries and
    // `moved` 16, both cleared here before the LFOs add to them.
    void perform(const double* const (&channel)[count][numSettings], double beat, double tick, double* modulation,
                 int modulationSize, double* moved, int movedSize) noexcept;
};
} // namespace quillon::dsp
