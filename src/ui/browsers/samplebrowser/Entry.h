#pragma once

#include <juce_core/juce_core.h>

namespace quillon::samplebrowser
{
// One listed sample, as the folder scan found it.
struct Entry
{
    juce::File file;
    double duration = 0.0; // seconds: frames / sample rate
    double sampleRate = 0.0;
    int numChannels = 0;
};
} // namespace quillon::samplebrowser
