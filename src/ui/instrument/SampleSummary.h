#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "ui/instrument/ZeroSides.h"

namespace quillon
{
// The lowest and highest value of a stretch of one channel.
struct SamplePeak
{
    float low = 0.0f, high = 0.0f;
};

// What the waveform keeps of a sample file once read: its length, its peaks in up to kBuckets
// equal stretches per channel (enough for any width it is drawn at) and, unless it is too long to
// snap on, the side of zero of each frame of its channels' sum.
struct SampleSummary
{
    static constexpr int kBuckets = 4096;

    double sampleRate = 0.0;
    juce::int64 frames = 0;
    std::vector<std::vector<SamplePeak>> channels; // [channel][stretch]
    ZeroSides zeroSides;

    int numChannels() const noexcept { return (int) channels.size(); }
    // The peak of a channel over positions from..to (0..1 of the sample).
    SamplePeak peakBetween(int channel, double from, double to) const noexcept;
};

// Reads the whole file into a summary; null for anything that is not a regular, readable audio
// file of at least one frame, or when `shouldStop` says so before the end. Any thread.
std::shared_ptr<const SampleSummary> readSampleSummary(const juce::File& file, const std::function<bool()>& shouldStop);
} // namespace quillon
