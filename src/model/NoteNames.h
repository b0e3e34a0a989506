#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// A MIDI note as the editor names it: the sharp name and an octave number counted so that note 60
// is in octave `octaveForMiddleC` ("C3" with the default; note 36 is "C1"). Empty outside 0..127.
juce::String noteName(int note, int octaveForMiddleC = 3);
} // namespace quillon
