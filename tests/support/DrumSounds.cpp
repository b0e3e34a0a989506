/*
 * Renders mono buffers sample by sample: sine and noise each hand a function to filled, which
 * works out the length and applies the decay.
 */
#include "support/DrumSounds.h"

#include <cmath>

namespace quillon::test::drumsounds
{
namespace
{
juce::AudioBuffer<float> filled(double sampleRate, double seconds, double decayPerSecond,
                                const std::function<float(int)>& sampleAt)
{
    // Rounds to the nearest frame, so a product just under a whole number does not lose one: 0.01
    // s at 44100 Hz is 441 frames.
    const int frames = (int) std::lround(seconds * sampleRate);
    juce::AudioBuffer<float> buffer(1, frames);
    for (int i = 0; i < frames; ++i)
        buffer.setSample(0, i, sampleAt(i) * (float) std::exp(-decayPerSecond * i / sampleRate));
    return buffer;
}
} // namespace

juce::AudioBuffer<float> sine(double sampleRate, double frequency, double seconds, double decayPerSecond,
                              float amplitude)
{
    return filled(sampleRate, seconds, decayPerSecond, [&](int i) {
        return amplitude * (float) std::sin(2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate);
    });
}

juce::AudioBuffer<float> noise(double sampleRate, double seconds, double decayPerSecond, int seed)
{
    juce::Random random(seed);
    // Maps 0..1 to -0.8..0.8. The samples are drawn in order from one generator, so equal
    // arguments give equal noise.
    return filled(sampleRate, seconds, decayPerSecond, [&](int) { return 0.8f * (2.0f * random.nextFloat() - 1.0f); });
}

juce::AudioBuffer<float> silence(double sampleRate, double seconds)
{
    juce::AudioBuffer<float> buffer(1, (int) std::lround(seconds * sampleRate));
    // The buffer's constructor leaves its samples uninitialised, so the silence has to be written.
    buffer.clear();
    return buffer;
}
} // namespace quillon::test::drumsounds
