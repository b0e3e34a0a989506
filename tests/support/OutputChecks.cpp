/*
 * Reduces the two channels a headless host collected to one value a test can assert on: a flag, a
 * level or a sample index. The ranged scans clamp their start and cut their end with clippedEnd,
 * so an empty range, or one wholly past the collected audio, runs no iterations and yields 0 or
 * -1. The last function measures a file on disk instead.
 */
#include "support/OutputChecks.h"

#include <algorithm>
#include <cmath>

#include "kits/FactorySampleInstaller.h"
#include "support/HeadlessHost.h"

namespace quillon::test
{
namespace
{
int clippedEnd(const HeadlessHost& host, int to) { return std::min(to, host.numCollected()); }
} // namespace

bool allFinite(const HeadlessHost& host)
{
    for (int ch = 0; ch < 2; ++ch)
        for (const float s : host.channel(ch))
            if (! std::isfinite(s))
                return false;
    return true;
}

float peakBetween(const HeadlessHost& host, int from, int to)
{
    float peak = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& samples = host.channel(ch);
        // std::max keeps its first argument when the second is NaN, so a NaN sample leaves the
        // peak unchanged. Only allFinite reveals one.
        for (int i = std::max(0, from); i < clippedEnd(host, to); ++i)
            peak = std::max(peak, std::abs(samples[(size_t) i]));
    }
    return peak;
}

float largestDifference(const HeadlessHost& a, const HeadlessHost& b, int from, int to)
{
    float largest = 0.0f;
    // Compares up to the end of the shorter output; a difference in length alone is not reported.
    const int end = std::min(clippedEnd(a, to), clippedEnd(b, to));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = std::max(0, from); i < end; ++i)
            largest = std::max(largest, std::abs(a.channel(ch)[(size_t) i] - b.channel(ch)[(size_t) i]));
    return largest;
}

float largestJump(const HeadlessHost& host, int from, int to)
{
    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& samples = host.channel(ch);
        // Starts at 1 at the earliest because each step looks back one sample. With from = 100 the
        // step from 99 to 100 is included.
        for (int i = std::max(1, from); i < clippedEnd(host, to); ++i)
            largest = std::max(largest, std::abs(samples[(size_t) i] - samples[(size_t) i - 1]));
    }
    return largest;
}

int firstSampleAbove(const HeadlessHost& host, float threshold, int from, int to)
{
    // Time is the outer loop, so the result is the earliest hit in either channel, not the first
    // hit of channel 0.
    for (int i = std::max(0, from); i < clippedEnd(host, to); ++i)
        for (int ch = 0; ch < 2; ++ch)
            if (std::abs(host.channel(ch)[(size_t) i]) > threshold)
                return i;
    return -1;
}

int firstDifference(const HeadlessHost& a, const HeadlessHost& b, float threshold, int from, int to)
{
    const int end = std::min(clippedEnd(a, to), clippedEnd(b, to));
    for (int i = std::max(0, from); i < end; ++i)
        for (int ch = 0; ch < 2; ++ch)
            if (std::abs(a.channel(ch)[(size_t) i] - b.channel(ch)[(size_t) i]) > threshold)
                return i;
    return -1;
}

int firstSoundingFrame(juce::AudioFormatManager& formats, const juce::File& file)
{
    // The engine plays the factory samples from memory; their files come from the background install.
    FactorySampleInstaller::waitForBackgroundInstall(30000);
    const std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader == nullptr)
        return -1;
    const int frames = (int) reader->lengthInSamples;
    // Takes the file's own channel count, so sound in any channel counts.
    juce::AudioBuffer<float> audio((int) reader->numChannels, frames);
    reader->read(&audio, 0, frames, 0, true, true);
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            if (audio.getSample(ch, i) != 0.0f)
                return i;
    return -1;
}
} // namespace quillon::test
