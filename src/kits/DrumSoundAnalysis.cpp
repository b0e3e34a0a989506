/*
 * Measures the opening of a sound and guesses its drum category from simple thresholds. ofReader
 * loads a bounded stretch of the first channel and passes it to ofSamples, which finds the audible
 * end, then gathers band energies and zero crossings up to that point. categoryOf turns those
 * figures into a category.
 */
#include "kits/DrumSoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/OutsideAudio.h"
#include "kits/DrumCategory.h"

namespace quillon
{
namespace
{
// The order of the tests matters. A crossing rate of 120 with a low share of 0.6 gives 0, while a
// rate of 600 gives an unsized tom. Very bright sounds are split by decay, so 0.3 seconds gives 5;
// whatever fits no test falls through to 11.
int categoryOf(double decay, double crossingRate, double lowShare, double highShare, double energy)
{
    if (decay <= 0.0)
        return -1;
    if (crossingRate < 1000.0)
        return crossingRate < 250.0 && lowShare > 0.45 ? 0 : kUnsizedTomCategory;
    if (crossingRate > 9000.0 && energy > 0.0 && highShare > 0.2 && lowShare < 0.02)
        return decay < 0.12 ? 4 : (decay < 0.5 ? 5 : 10);
    if (crossingRate > 2500.0 && crossingRate <= 9000.0)
        return decay < 0.08 ? 1 : 2;
    return 11;
}
} // namespace

DrumSoundAnalysis DrumSoundAnalysis::ofReader(juce::AudioFormatReader& reader)
{
    // Written as a negated comparison so that a NaN rate is refused as well.
    const double rate = reader.sampleRate;
    const auto length = reader.lengthInSamples;
    if (! (rate > 0.0) || (double) length / rate > kMaxFileSeconds)
        return {};

    // A header may claim any rate: never read more than two seconds at 384 kHz.
    const auto wanted =
        (int) sample::framesToRead(reader, (juce::int64)(kReadSeconds * rate), sample::kMaxAnalysisFrames);
    // Room for at least one sample keeps the read pointer valid when there is nothing to read.
    juce::AudioBuffer<float> buffer(1, std::max(wanted, 1));
    buffer.clear();
    if (wanted > 0 && ! reader.read(&buffer, 0, wanted, 0, true, false))
        return {};
    return ofSamples(buffer.getReadPointer(0), wanted, rate, length);
}

DrumSoundAnalysis DrumSoundAnalysis::ofSamples(const float* samples, int numSamples, double rate,
                                               juce::int64 totalFrames)
{
    DrumSoundAnalysis result;
    if (! (rate > 0.0) || (double) totalFrames / rate > kMaxFileSeconds)
        return result;
    result.usable = true;

    float peak = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        peak = std::max(peak, std::abs(samples[i]));
    // Silence stays usable but keeps category -1; returning here also protects the use of
    // samples[0] below.
    if (numSamples <= 0 || ! (peak > 0.0f))
        return result;

    // The sound ends at its last sample of at least 1 percent of the peak. The peak itself
    // qualifies, so decay is above zero: last = 4409 at 44100 Hz gives 0.1 seconds.
    int last = 0;
    for (int i = numSamples; --i >= 0;)
        if (std::abs(samples[i]) >= 0.01f * peak)
        {
            last = i;
            break;
        }
    const double decay = (double) (last + 1) / rate;

    // Coefficients of one-pole low-pass filters at 150 Hz and 5000 Hz. The high band is the signal
    // minus the second filter's output, so the two shares leave out the middle and need not add up
    // to 1.
    const double aLow = 1.0 - std::exp(-2.0 * juce::MathConstants<double>::pi * 150.0 / rate);
    const double aHigh = 1.0 - std::exp(-2.0 * juce::MathConstants<double>::pi * 5000.0 / rate);
    const double s0 = samples[0];
    double low = aLow * s0, smooth = aHigh * s0;
    double energy = s0 * s0, lowEnergy = low * low, highEnergy = (s0 - smooth) * (s0 - smooth);
    int crossings = 0;
    for (int i = 1; i <= last; ++i)
    {
        const double s = samples[i];
        low += (s - low) * aLow;
        smooth += (s - smooth) * aHigh;
        energy += s * s;
        lowEnergy += low * low;
        highEnergy += (s - smooth) * (s - smooth);
        if ((s < 0.0) != (samples[i - 1] < 0.0f))
            ++crossings;
    }

    result.decaySeconds = decay;
    result.highShare = energy > 0.0 ? highEnergy / energy : 0.0;
    result.lowShare = energy > 0.0 ? lowEnergy / energy : 0.0;
    result.tone = result.highShare - result.lowShare;
    // A steady tone crosses zero twice per cycle, so 60 Hz reads as about 120.
    result.crossingsPerSecond = crossings / decay;
    result.category = categoryOf(decay, result.crossingsPerSecond, result.lowShare, result.highShare, energy);
    return result;
}
} // namespace quillon
