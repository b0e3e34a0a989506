#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "model/Sizes.h"

#include <array>

// The host parameters as typed, non-owning pointers grouped by family. The constructor creates
// every parameter into the layout (which takes ownership) in the fixed host order; the processor
// then hands the layout to its parameter state. Callers index the family arrays directly, so the
// audio thread never looks a parameter up by id.
//
// Per-track arrays are indexed by track 0..11, per-bus arrays by bus - 1, per-LFO arrays by
// LFO - 1, `eqBands` by band 0..3.
class Parameters
{
public:
    static constexpr int kNumParameters = 425;
    static constexpr int kNumSendBuses = 3;
    static constexpr int kNumLfos = 8;
    static constexpr int kNumEqBands = 4;

    template <typename Element, size_t Count>
    using Family = std::array<Element*, Count>;

    template <typename Element>
    using PerTrack = Family<Element, quillon::kNumTracks>;

    explicit Parameters(juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    // The range of the track volumes: -120 dB (silence) and then -24 to +6 dB, linear in dB.
    static juce::NormalisableRange<float> volumeWithSilenceRange();
    // A range that is logarithmic from `lo` to `hi`, for EQ frequencies and Qs.
    static juce::NormalisableRange<float> logRange(float lo, float hi);

    static juce::AudioParameterFloatAttributes masterEqAttributes();
    static juce::AudioParameterFloatAttributes djFilterAttributes();
    static juce::AudioParameterFloatAttributes swingAttributes();

    struct EqBandParameters
    {
        PerTrack<juce::AudioParameterFloat> freq {}, gain {}, q {};
    };

    juce::AudioParameterFloat* masterVolume = nullptr;
    juce::AudioParameterFloat* masterPunch = nullptr;

    Family<juce::AudioParameterChoice, kNumSendBuses> sendEffect {};
    Family<juce::AudioParameterFloat, kNumSendBuses> sendA {}, sendB {};
    Family<juce::AudioParameterChoice, kNumSendBuses> sendSlotEffect {};
    Family<juce::AudioParameterFloat, kNumSendBuses> sendSlotA {}, sendSlotB {}, sendLowCut {}, sendHighCut {},
        sendVolume {}, sendSlotVolume {};

    juce::AudioParameterFloat* swing = nullptr;
    juce::AudioParameterInt* pad = nullptr;
    juce::AudioParameterFloat* masterLow = nullptr;
    juce::AudioParameterFloat* masterMid = nullptr;
    juce::AudioParameterFloat* masterHigh = nullptr;

    PerTrack<juce::AudioParameterFloat> volume {};
    PerTrack<juce::AudioParameterFloat> send3 {};
    PerTrack<juce::AudioParameterFloat> pan {}, pitch {};
    PerTrack<juce::AudioParameterFloat> drive {}, send1 {}, send2 {};
    PerTrack<juce::AudioParameterFloat> decay {}, djFilter {}, resonance {}, crush {}, attack {};
    PerTrack<juce::AudioParameterFloat> bellFreq {}, bellGain {}, bellQ {};
    std::array<EqBandParameters, kNumEqBands> eqBands {};

    PerTrack<juce::AudioParameterChoice> driveMode {}, choke {};

    Family<juce::AudioParameterChoice, kNumLfos> lfoShape {}, lfoRate {}, lfoTrack {}, lfoTarget {};
    Family<juce::AudioParameterFloat, kNumLfos> lfoDepth {};
};
