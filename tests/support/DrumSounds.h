#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Short synthetic drum-like sounds for tests of the sound analysis and the folder scan. Mono,
// deterministic.
namespace quillon::test::drumsounds
{
// A sine at `frequency` for `seconds`, decaying exponentially by `decayPerSecond` (0 = steady).
juce::AudioBuffer<float> sine(double sampleRate, double frequency, double seconds, double decayPerSecond = 0.0,
                              float amplitude = 0.8f);
// White noise for `seconds`, decaying like the sine, from a fixed seed.
juce::AudioBuffer<float> noise(double sampleRate, double seconds, double decayPerSecond = 0.0, int seed = 1);
// `seconds` of digital silence.
juce::AudioBuffer<float> silence(double sampleRate, double seconds);
} // namespace quillon::test::drumsounds
