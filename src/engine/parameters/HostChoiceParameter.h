#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quillon
{
// A choice host parameter that reads a typed-in choice text without regard to case or outer
// spaces; a text that names no choice leaves the value where it was.
class HostChoiceParameter : public juce::AudioParameterChoice
{
public:
    HostChoiceParameter(const juce::ParameterID& id, const juce::String& parameterName,
                        const juce::StringArray& choices, int defaultIndex);

    float getValueForText(const juce::String& text) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HostChoiceParameter)
};
} // namespace quillon
