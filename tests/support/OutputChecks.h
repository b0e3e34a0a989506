#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace quillon::test
{
class HeadlessHost;

// Measures over the audio a headless host collected, both channels, samples [from, to) clipped to
// what was collected.

// True when every collected sample is a finite number.
bool allFinite(const HeadlessHost& host);

// Largest absolute sample.
float peakBetween(const HeadlessHost& host, int from, int to);

// Largest absolute difference between the two hosts' outputs, sample by sample.
float largestDifference(const HeadlessHost& a, const HeadlessHost& b, int from, int to);

// Largest step from one sample to the next: what a click looks like.
float largestJump(const HeadlessHost& host, int from, int to);

// The first sample whose absolute value exceeds `threshold`, or -1.
int firstSampleAbove(const HeadlessHost& host, float threshold, int from, int to);

// The first sample at which the two outputs differ by more than `threshold`, or -1.
int firstDifference(const HeadlessHost& a, const HeadlessHost& b, float threshold, int from, int to);

// The first frame of an audio file with a sample other than zero, or -1 (also when unreadable). A
// factory sample is read once the background install has written it.
int firstSoundingFrame(juce::AudioFormatManager& formats, const juce::File& file);
} // namespace quillon::test
