#pragma once

#include <juce_core/juce_core.h>

class QuillonAudioProcessor;

namespace quillon
{
// The sound file a track plays and the layer that holds it. An empty path: no sample.
struct TrackSampleSource
{
    juce::String path;
    int layer = 0;
};

// What the track plays: the running engine's sample, else the kit's sample that the engine's next
// start loads, so an export made while the host has not prepared the plug-in (or has released it)
// renders the same sound. Message thread.
TrackSampleSource trackSampleSource(QuillonAudioProcessor& processor, int track);
} // namespace quillon
