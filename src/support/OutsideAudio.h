#pragma once

#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>

namespace quillon::sample
{
// How much audio any read of a file from outside may take, whatever its header says.
inline constexpr double kMaxOutsideRate = 384000.0;
// A preview or audition: 30 seconds at the highest rate taken.
inline constexpr juce::int64 kMaxPreviewFrames = (juce::int64)(30.0 * kMaxOutsideRate);
// A sound's analysis: two seconds at the highest rate.
inline constexpr juce::int64 kMaxAnalysisFrames = (juce::int64)(2.0 * kMaxOutsideRate);
// A whole file held in memory (a track's table, a rendered pad, a conversion).
inline constexpr juce::int64 kMaxWholeFileFrames = kMaxPreviewFrames;

// Compressed formats: even silence takes some bytes per frame. Far above what real encoders
// reach, far below what a forged length asks for.
inline constexpr juce::int64 kMaxFramesPerCompressedByte = 8192;

// True for a regular file, or a link to one. Anything else (a FIFO, a device) could block a read
// forever, so it is never opened.
bool isRegularFile(const juce::File& file);

// True for a regular file that JUCE's readers may be handed: an AIFF or WAV file whose metadata
// chunks promise more than they hold (AiffChunks.h, WavChunks.h) is left alone, whatever its name.
bool isSafeToOpen(const juce::File& file);

// True when the audio the reader's header promises (frames, channels and sample size) can be in a
// file of `fileBytes`. A file that promises more is damaged or forged and is not read.
bool holdsWhatItPromises(const juce::AudioFormatReader& reader, juce::int64 fileBytes);

// A reader for a file from outside, or null: only a regular file (or a link to one) that is safe
// to open is opened, so a FIFO or a device never blocks the caller, and a reader whose header promises more audio than
// the file can hold, or gives no positive rate, is refused.
std::unique_ptr<juce::AudioFormatReader> openOutsideAudio(juce::AudioFormatManager& formats, const juce::File& file);

// The same check for a reader made some other way from `file`; null when it fails.
std::unique_ptr<juce::AudioFormatReader> keepIfSound(std::unique_ptr<juce::AudioFormatReader> reader,
                                                     const juce::File& file);

// `wanted` frames cut to `cap` and to the reader's length, never below 0.
juce::int64 framesToRead(const juce::AudioFormatReader& reader, juce::int64 wanted, juce::int64 cap);
} // namespace quillon::sample
