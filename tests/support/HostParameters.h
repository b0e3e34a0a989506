#pragma once

#include "engine/parameters/Parameters.h"

namespace quillon::test
{
// The host parameters without a processor: the layout owns them for the life of the object.
struct HostParameters
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    Parameters parameters { layout };

    static void set(juce::AudioParameterFloat* parameter, float plainValue)
    {
        parameter->setValueNotifyingHost(parameter->convertTo0to1(plainValue));
    }

    static void set(juce::AudioParameterChoice* parameter, int index)
    {
        parameter->setValueNotifyingHost(parameter->convertTo0to1((float) index));
    }
};
} // namespace quillon::test
