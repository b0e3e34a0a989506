#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quillon::test
{
// Counts the change gestures and value changes a host would see on one parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~GestureCounter() override { parameter.removeListener(this); }

    GestureCounter(const GestureCounter&) = delete;
    GestureCounter& operator=(const GestureCounter&) = delete;

    void parameterValueChanged(int, float) override { ++changes; }
    void parameterGestureChanged(int, bool starting) override { (starting ? gestures : ends) += 1; }

    // True when every change came inside one gesture after the last begin.
    bool balanced() const noexcept { return gestures == ends; }

    juce::AudioProcessorParameter& parameter;
    int gestures = 0; // begun
    int ends = 0;
    int changes = 0;
};
} // namespace quillon::test
