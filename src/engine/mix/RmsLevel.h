#pragma once

#include <cmath>

namespace quillon
{
// The root mean square of `numSamples` (at least one) samples, for the meters: each square in float
// and summed in double as juce::AudioBuffer::getRMSLevel does, but in four running sums, so that the
// loop runs several samples at a time. The reading differs from a single running sum only in the
// last bits of the double sum.
inline float rmsLevel(const float* samples, int numSamples) noexcept
{
    double sums[4] = {};
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
        for (int k = 0; k < 4; ++k)
        {
            const float sample = samples[i + k];
            sums[k] += sample * sample;
        }
    double sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    for (; i < numSamples; ++i)
        sum += samples[i] * samples[i];
    return (float) std::sqrt(sum / numSamples);
}
} // namespace quillon
