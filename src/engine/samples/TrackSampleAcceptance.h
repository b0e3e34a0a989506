#pragma once

#include <optional>

#include <juce_audio_formats/juce_audio_formats.h>

#include "support/OutsideAudio.h"

namespace quillon::sample
{
// What a track can play: a WAV or AIFF file at exactly 44.1, 48, 88.2 or 96 kHz with one or two
// channels and more than 0 and at most 30 seconds of audio. The instrument area, the sound
// editor's drop and the sample browser all ask here.
struct TrackSampleInfo
{
    double sampleRate = 0.0;
    int channels = 0;
    juce::int64 frames = 0;

    double seconds() const noexcept { return sampleRate > 0.0 ? (double) frames / sampleRate : 0.0; }
};

// ".wav", ".aif" or ".aiff" in any letter case.
bool hasTrackSampleExtension(const juce::File& file);

bool isTrackSampleFormat(const TrackSampleInfo& info);

// Reads the file's header only; nothing when a track cannot play the file.
std::optional<TrackSampleInfo> readTrackSampleInfo(const juce::File& file);
// As above with the caller's readers, for many files in a row.
std::optional<TrackSampleInfo> readTrackSampleInfo(const juce::File& file, juce::AudioFormatManager& formats);

inline bool isAcceptedTrackSample(const juce::File& file) { return readTrackSampleInfo(file).has_value(); }
} // namespace quillon::sample
