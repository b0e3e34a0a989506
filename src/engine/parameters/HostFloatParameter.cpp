/*
 * Hands typed text to the parser given at construction and normalises its answer, or the current
 * value when the parser refuses.
 */
#include "engine/parameters/HostFloatParameter.h"

namespace quillon
{
HostFloatParameter::HostFloatParameter(const juce::ParameterID& id, const juce::String& parameterName,
                                       juce::NormalisableRange<float> valueRange, float defaultValue,
                                       const juce::AudioParameterFloatAttributes& attributes, Parser parserToUse)
    : juce::AudioParameterFloat(id, parameterName, std::move(valueRange), defaultValue, attributes),
      parser(std::move(parserToUse))
{
    // Calling an empty std::function throws std::bad_function_call, so getValueForText needs a
    // real parser here.
    jassert(parser != nullptr);
}

float HostFloatParameter::getValueForText(const juce::String& text) const
{
    if (const auto parsed = parser(text))
        return convertTo0to1(*parsed);
    return convertTo0to1(get());
}
} // namespace quillon
