#pragma once

#include <cstdint>
#include <random>

#include <juce_audio_formats/juce_audio_formats.h>

// The score forms of the pad-audio processors: each builds the events that instrument 1 of its
// effect document reads. Times and durations are in beats (the score's "t 0" sets the tempo); a
// source position is given in beats and written in seconds. Numbers use "." whatever the locale.
namespace quillon::processscore
{
// Random choices of the shifted and marked rearrangements: a minimal-standard generator
// (48271 x mod 2^31 - 1) drawn twice per choice, so a service gives the same sequence every time
// it is made.
class SliceChooser
{
public:
    int scale = 100;
    int minimum = 0;

    bool choose(float factor);

private:
    uint32_t next();
    uint64_t state = 1;
    double low = 0.0, high = 1.0;
};

juce::String fixed(double value, int decimals);

// "i 1 start duration p4 p5 source p7": p4 and p5 with six decimals, the source in seconds, p7 plain.
juce::String noteLine(double start, double duration, double p4, double p5, double sourceBeats, double p7, double tempo);
juce::String plainNoteLine(double start, double duration, double sourceBeats, double tempo);

juce::String plainScore(int lengthInBeats);
juce::String amountScore(int lengthInBeats, float amount);
juce::String cappedAmountScore(int lengthInBeats, float amount); // amount at most 0.999
juce::String amountAndTempoScore(int lengthInBeats, float amount, double tempo);
juce::String gainScore(int lengthInBeats, double gain);

// min(10^(amount / 20) / peak, 15.849), or 1 when the file is silent or unreadable.
double normalisationGain(float amountDb, juce::AudioFormatManager& formats, const juce::File& file);

juce::String stutterScore(int lengthInBeats, float amount, double tempo);
juce::String rearrangeScore(int lengthInBeats, float amount, double tempo, std::mt19937& random);
juce::String shiftedRearrangeScore(int lengthInBeats, float amount, double tempo, std::mt19937& random,
                                   SliceChooser& chooser);
juce::String markedRearrangeScore(int lengthInBeats, float amount, double tempo, std::mt19937& random,
                                  SliceChooser& chooser);
// 64 repeats of `source` whose intervals shrink (grow when reversed) and add up to `total`.
juce::String geometricRepeats(bool reverse, double start, double total, double sourceBeats, double tempo);
juce::String bounceScore(int lengthInBeats, double tempo);
juce::String reverseBounceScore(int lengthInBeats, double tempo);
juce::String buildUpScore(double tempo); // always 32 beats
juce::String comboScore(double tempo); // always 32 beats
} // namespace quillon::processscore
