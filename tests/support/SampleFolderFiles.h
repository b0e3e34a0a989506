#pragma once

#include <juce_core/juce_core.h>

namespace quillon::test
{
// Writes `count` short mono 44.1 kHz WAV files named "<prefix> 1.wav" .. "<prefix> count.wav".
// False when one could not be written.
bool writeShortWavs(const juce::File& folder, int count, const juce::String& prefix = "Hit", int frames = 32);

// Makes a named pipe at `file`; false when the system refuses.
bool makeFifo(const juce::File& file);
} // namespace quillon::test
