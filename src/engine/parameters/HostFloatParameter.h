#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

namespace quillon
{
// A float host parameter whose typed-in texts go through a parser that may refuse a text; a
// refused text leaves the value where it was rather than moving it to the bottom of the range.
class HostFloatParameter : public juce::AudioParameterFloat
{
public:
    using Parser = std::function<std::optional<float>(const juce::String&)>;

    HostFloatParameter(const juce::ParameterID& id, const juce::String& parameterName,
                       juce::NormalisableRange<float> valueRange, float defaultValue,
                       const juce::AudioParameterFloatAttributes& attributes, Parser parser);

    float getValueForText(const juce::String& text) const override;

private:
    Parser parser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HostFloatParameter)
};
} // namespace quillon
