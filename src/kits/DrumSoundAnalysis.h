#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace quillon
{
// What a short look at a sound's audio says about it: the decay time, how often it crosses zero
// and how its energy splits between low and high bands.
struct DrumSoundAnalysis
{
    static constexpr double kMaxFileSeconds = 8.0; // longer files are loops or songs, not hits
    static constexpr double kReadSeconds = 2.0; // of the first channel, at most

    // False when the file could not be read or is too long: such a file is skipped whatever its
    // name says.
    bool usable = false;
    // 0..12, or negative when the audio says nothing (silence).
    int category = -1;
    // High-band share minus low-band share of the energy: darker sounds are lower.
    double tone = 0.0;
    double decaySeconds = 0.0;
    double crossingsPerSecond = 0.0;
    double lowShare = 0.0, highShare = 0.0;

    // Reads the first two seconds of the first channel.
    static DrumSoundAnalysis ofReader(juce::AudioFormatReader& reader);
    // Analyses `samples` taken from a file of `totalFrames` frames at `sampleRate`.
    static DrumSoundAnalysis ofSamples(const float* samples, int numSamples, double sampleRate,
                                       juce::int64 totalFrames);
};
} // namespace quillon
