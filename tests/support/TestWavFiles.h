#pragma once

#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>

namespace quillon::test
{
// Writes every channel of `audio` as a WAV file (AIFF for .aif or .aiff, FLAC for .flac, MP3 for
// .mp3), replacing the file. False when the file could not be written.
bool writeAudioFile(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                    int bitsPerSample = 24);

// A WAV file (AIFF for .aif or .aiff) of a sine at `frequency` (amplitude 0.5) on every channel, written with the
// framework's WAV writer. `frames` 0 gives a valid file that holds no audio. False when the file
// could not be written.
bool writeSineWav(const juce::File& file, double sampleRate, int channels, int frames, double frequency = 1000.0,
                  int bitsPerSample = 16);

// What a reader makes of a sound file; `readable` false when no reader could be made.
struct WavContents
{
    bool readable = false;
    double sampleRate = 0.0;
    int channels = 0;
    int bitsPerSample = 0;
    juce::int64 frames = 0;
    std::vector<float> left, right;
};

WavContents readWav(const juce::File& file);

// Upward zero crossings per second over [from, to) of the samples.
double zeroCrossingRate(const std::vector<float>& samples, std::size_t from, std::size_t to, double sampleRate);
} // namespace quillon::test
