#pragma once

#include <juce_core/juce_core.h>

namespace quillon::kitimport
{
// A sample reference longer than this (in UTF-8 bytes) is no path any disk holds: its zone is
// made unplayable and never searched.
inline constexpr int maxSamplePathBytes = 4096;

// One playable sample reference of a sampler preset, as a reader produces it.
struct Zone
{
    juce::String name; // display name of the sound
    juce::String samplePath; // the reference as the preset writes it, '/' separated; key of the search cache
    juce::String absolutePath; // normalised absolute candidate path, empty when the preset gives none
    juce::String fileName; // file name with extension, searched for in the search folders
    juce::String foundPath; // the file found; a zone that has one is not searched
    int keyLow = 0;
    int keyHigh = 127;
    int rootKey = 60;
    double keyTrack = 1.0; // semitones per key: 1 follows the keyboard, 0 fixed pitch
    int velocityLow = 0;
    int velocityHigh = 127;
    double volumeDb = 0.0;
    double pan = 0.0; // -1 left .. 1 right
    double pitchSemitones = 0.0;
    juce::int64 startFrame = 0;
    juce::int64 endFrame = -1; // frame after the last one played; below 1 means to the end
    double startNorm = -1.0; // below 0 means not given
    double endNorm = -1.0;
    bool reverse = false;
    int chokeGroup = 0;
    int sequencePosition = 1;
    bool unplayable = false; // never searched, never becomes a sound
};
} // namespace quillon::kitimport
