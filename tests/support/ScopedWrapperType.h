#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quillon::test
{
// Processors made on this thread while this lives report `type` as their wrapper, as a plug-in
// format's or the standalone's entry point makes them.
class ScopedWrapperType
{
public:
    explicit ScopedWrapperType(juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin(type);
    }
    ~ScopedWrapperType() { juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined); }

    ScopedWrapperType(const ScopedWrapperType&) = delete;
    ScopedWrapperType& operator=(const ScopedWrapperType&) = delete;
};
} // namespace quillon::test
