#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quillon
{
// An integer host parameter; a typed-in text without a number leaves the value where it was.
class HostIntParameter : public juce::AudioParameterInt
{
public:
    HostIntParameter(const juce::ParameterID& id, const juce::String& parameterName, int minValue, int maxValue,
                     int defaultInt);

    float getValueForText(const juce::String& text) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HostIntParameter)
};
} // namespace quillon
