/*
 * Turns a beat position into summed modulation offsets. start() must run first, since it sets the
 * smoothing factor, the random seeds and the flag that makes the first perform() load settings
 * whatever the tick. Each perform() then rebuilds both tables from zero, while phase comes
 * straight from the beat, so the LFOs follow its jumps.
 */
#include "engine/csound/opcodes/Lfos.h"

#include "engine/csound/opcodes/DspConstants.h"

#include <algorithm>
#include <cmath>

namespace quillon::dsp
{
namespace
{

// -1..1 from a small xorshift generator: each LFO has its own, so they never move together.
double nextRandom(uint32_t& state) noexcept
{
    // The state must never be 0, which these shifts would keep at 0 forever.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (double) state / 2147483647.5 - 1.0;
}
} // namespace

void Lfos::start(double controlRate) noexcept
{
    smoothing = std::pow(0.5, 1.0 / (0.001 * controlRate));
    readDue = true;
    for (int i = 0; i < count; ++i)
    {
        auto& l = lfo[i];
        for (auto& s : l.setting)
            s = 0.0;
        l.held = 0.0;
        // Above any phase, so the random shape draws a value on its first call.
        l.previousPhase = 2.0;
        l.smooth = 0.0;
        l.random = 0x9E3779B9u * (uint32_t) (i + 1);
    }
}

void Lfos::perform(const double* const (&channel)[count][numSettings], double beat, double tick, double* modulation,
                   int modulationSize, double* moved, int movedSize) noexcept
{
    for (int i = 0; i < modulationSize; ++i)
        modulation[i] = 0.0;
    for (int i = 0; i < movedSize; ++i)
        moved[i] = 0.0;

    // Settings are read every sixteenth period.
    const bool read = readDue || periodMultipleOf(tick, 16);
    readDue = false;
    for (int i = 0; i < count; ++i)
    {
        auto& l = lfo[i];
        if (read)
        {
            for (int s = 0; s < numSettings; ++s)
                l.setting[s] = *channel[i][s];
            l.setting[track] = std::round(l.setting[track]);
            l.setting[target] = std::round(l.setting[target]);
        }
        const int t = (int) l.setting[track];
        const int g = (int) l.setting[target];
        const double depthNow = l.setting[depth];
        // The negated test also skips a NaN depth. A skipped LFO keeps its smoothed value and
        // resumes from it.
        if (t < 1 || t > tracks || ! (depthNow > 0.0) || g < 0 || g >= targets)
            continue;
        const int index = t * targets + g;
        if (index >= modulationSize || t >= movedSize)
            continue;

        // The lower limit prevents division by zero. Beat 5 with period 4 gives x = 1.25 and phase
        // 0.25: sine 1, triangle 0, saw -0.5.
        const double x = beat / std::clamp(l.setting[period], 0.0625, 64.0);
        const double phase = x - std::floor(x);
        const double shapeNow = l.setting[shape];
        double value;
        if (shapeNow < 0.5)
            value = std::sin(phase * twoPi);
        else if (shapeNow < 1.5)
            value = 1.0 - 4.0 * std::abs(phase - 0.5);
        else if (shapeNow < 2.5)
            value = 2.0 * phase - 1.0;
        else if (shapeNow < 3.5)
            value = phase < 0.5 ? 1.0 : -1.0;
        else
        {
            // A falling phase marks a new cycle, or a beat that jumped back.
            if (phase < l.previousPhase)
                l.held = nextRandom(l.random);
            value = l.held;
        }
        l.previousPhase = phase;
        const double wanted = value * std::clamp(depthNow, 0.0, 1.0);
        l.smooth = wanted + (l.smooth - wanted) * smoothing;
        // LFOs sharing a target add up, with no limit on the sum.
        modulation[index] += l.smooth;
        moved[t] = 1.0;
    }
}
} // namespace quillon::dsp
