/*
 * Turns a typed choice text into a normalised value, trying an exact match before a trimmed,
 * case-blind one.
 */
#include "engine/parameters/HostChoiceParameter.h"

namespace quillon
{
HostChoiceParameter::HostChoiceParameter(const juce::ParameterID& id, const juce::String& parameterName,
                                         const juce::StringArray& choiceTexts, int defaultIndex)
    : juce::AudioParameterChoice(id, parameterName, choiceTexts, defaultIndex)
{
}

float HostChoiceParameter::getValueForText(const juce::String& text) const
{
    auto index = choices.indexOf(text);
    if (index < 0)
        index = choices.indexOf(text.trim(), true);
    // indexOf gives -1 for no match, so the current index is converted instead and nothing moves.
    if (index < 0)
        return convertTo0to1((float) getIndex());
    return convertTo0to1((float) index);
}
} // namespace quillon
