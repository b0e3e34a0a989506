#pragma once

#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>

namespace quillon::renderedaudio
{
// The whole file as a buffer, a mono file as two equal channels (both marked silent when the
// source was); sampleRate receives the file's rate. Null when no reader can be made.
std::unique_ptr<juce::AudioBuffer<float>> read(juce::AudioFormatManager& formats, const juce::File& file,
                                               double& sampleRate);

// The same into `buffer`, whose memory is reused when it is large enough (a fresh allocation of a
// long render costs more in page faults than reading it); false when no reader can be made.
bool readInto(juce::AudioFormatManager& formats, const juce::File& file, double& sampleRate,
              juce::AudioBuffer<float>& buffer);

// The frame count of `quarterNotes` at `tempo`: round(Q x 60 / tempo x rate), halves away from 0.
int fittedLength(int quarterNotes, double tempo, double sampleRate) noexcept;

// Pads the buffer with silence or cuts it to the fitted length; a cut buffer that is not marked
// silent fades out over its last 10 ms (441 frames at 44.1 kHz), the last frame keeping 1 / m.
// A cut keeps the buffer's memory.
void fitLength(int quarterNotes, juce::AudioBuffer<float>& buffer, double tempo, double sampleRate);

// Replaces the file by a 16-bit WAV of the buffer through the checked user file writer; a failure,
// with the file as it was, says why.
juce::Result writeWav16(const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);
} // namespace quillon::renderedaudio
