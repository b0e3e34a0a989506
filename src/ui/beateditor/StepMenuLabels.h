#pragma once

#include <vector>

#include <juce_core/juce_core.h>

namespace quillon
{
// "bar.beat" (beatsOnly) or "bar.beat.sixteenth" of pad step 0..127, all 1-based.
juce::String stepPositionLabel(int step, bool beatsOnly);

// "Bars " + the first and last beat of [firstStep, endStep) when both ends fall on beats, else
// the first and last step.
juce::String barRangeLabel(int firstStep, int endStep);

// "All tracks" for twelve or more, "<n> tracks" for 4..11, else the names joined in list order.
juce::String trackListLabel(const std::vector<int>& tracks);

// The Paste item's text for a clipboard of these tracks and length in steps (no tracks: "Paste").
juce::String pasteItemText(const std::vector<int>& clipboardTracks, int clipboardLength);

// A step count in the largest unit that divides it: "1 bar", "3 beats", "5 steps", "0 bars".
juce::String formatStepLength(int steps);
} // namespace quillon
