/*
 * Reads a typed number with the shared text parser, rounds it and normalises it, keeping the
 * current value when there is none.
 */
#include "engine/parameters/HostIntParameter.h"

#include "engine/parameters/ParameterTexts.h"

#include <cmath>

namespace quillon
{
HostIntParameter::HostIntParameter(const juce::ParameterID& id, const juce::String& parameterName, int minValue,
                                   int maxValue, int defaultInt)
    : juce::AudioParameterInt(id, parameterName, minValue, maxValue, defaultInt)
{
}

float HostIntParameter::getValueForText(const juce::String& text) const
{
    const auto number = paramtext::leadingNumber(text);
    if (! number)
        return convertTo0to1((float) get());
    // Halves go away from zero, so "2.5" selects 3.
    return convertTo0to1(std::round(*number));
}
} // namespace quillon
