/*
 * Plays one voice period by period: start() takes over a configured player and the track's cut
 * count, and both perform() forms run performWith(), which bends the speed, moves the cut gain and
 * adds the sample into the outputs. The cut gain carries over between calls, so it needs one call
 * per control period.
 */
#include "engine/csound/opcodes/TrackVoice.h"

#include <cmath>

namespace quillon::dsp
{
void TrackVoice::start(const SamplePlayer& configured, double playSpeed, double pitchRatio, double generation,
                       double controlRate) noexcept
{
    player = configured;
    speed = playSpeed;
    // performWith() divides by the ratio, so zero or less becomes 1.
    ratio = pitchRatio > 0.0 ? pitchRatio : 1.0;
    cutGeneration = generation;
    cut = 1.0;
    // Gain lost per period: at 500 periods a second it is 2/3, so a cut runs 1, 1/3, 0.
    cutStep = 1.0 / (0.003 * controlRate);
    cutting = false;
}

bool TrackVoice::perform(const double* amp, double generation, double bend, double* left, double* right,
                         int frames) noexcept
{
    return performWith(amp, 0.0, generation, bend, left, right, frames);
}

bool TrackVoice::perform(double amp, double generation, double bend, double* left, double* right, int frames) noexcept
{
    return performWith(nullptr, amp, generation, bend, left, right, frames);
}

bool TrackVoice::performWith(const double* amp, double held, double generation, double bend, double* left,
                             double* right, int frames) noexcept
{
    // Never slower or faster than the speeds the sequencer reserved the sample table for.
    double bent = speed;
    if (bend != 0.0)
    {
        const double factor = std::pow(2.0, bend);
        // With ratio 4 and a bend of 2 octaves, the factor 4 is held to 2; the sign of the speed
        // stays.
        bent = speed * (factor < 0.125 / ratio ? 0.125 / ratio : (factor > 8.0 / ratio ? 8.0 / ratio : factor));
    }

    // A newer hit or a choke: the gain falls linearly to silence over 3 ms, period by period.
    const double cutFrom = cut;
    bool alive = true;
    if (generation != cutGeneration)
    {
        cutting = true;
        cut -= cutStep;
        if (cut <= 0.0)
        {
            cut = 0.0;
            alive = false;
        }
    }

    if (! cutting)
    {
        if (amp != nullptr)
            player.addInto(amp, bent, left, right, frames);
        else
            player.addInto(held, bent, left, right, frames);
        return alive;
    }
    constexpr int chunk = 64;
    double gain[chunk];
    for (int start = 0; start < frames; start += chunk)
    {
        const int n = frames - start < chunk ? frames - start : chunk;
        // Counting from the period's start hides chunk borders, and the last frame lands on `cut`,
        // where the next period begins.
        for (int i = 0; i < n; ++i)
            gain[i] = (amp != nullptr ? amp[start + i] : held)
                      * (cutFrom + (cut - cutFrom) * (double) (start + i + 1) / (double) frames);
        player.addInto(gain, bent, left + start, right + start, n);
    }
    // False comes only after the last ramp down to 0 has been added.
    return alive;
}
} // namespace quillon::dsp
