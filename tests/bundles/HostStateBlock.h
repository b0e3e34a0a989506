#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quillon::test
{
// JUCE's hosting instances save and restore a plug-in's state in a form of their own around the
// plug-in's block: VST3 keeps the component's state (the plug-in's block and the wrapper's private
// data) in base64 inside a binary XML envelope, LV2 keeps the plug-in's block in base64 as a state
// property of a Turtle preset. These convert between that form and the plug-in's own block, using
// the form the instance itself writes, so that a project made without a wrapper reaches the
// wrapped plug-in the way a host's saved session would.
struct HostStateBlock
{
    juce::MemoryBlock block;
    juce::String error; // empty when `block` holds the result
};

// The plug-in's own block inside a state that `instance` wrote or would take.
HostStateBlock pluginBlockOf(juce::AudioPluginInstance& instance, const juce::MemoryBlock& hostState);

// `pluginBlock` in the form `instance.setStateInformation` takes.
HostStateBlock wrapForHost(juce::AudioPluginInstance& instance, const juce::MemoryBlock& pluginBlock);
} // namespace quillon::test
