#pragma once

#include <juce_core/juce_core.h>

// Names of the numbered properties that hold a pad's FX rows, the FX rack, step locks, lock lanes,
// sample regions and track swing flags. Numbers are decimal without padding; a negative one keeps its "-".
namespace quillon
{
juce::Identifier fxLaneKey(int beat, int row); // "FX3_1"
juce::Identifier rowOnKey(int row); // "RowOn2"
juce::Identifier rowFxKey(int row); // "RowFx2"
juce::Identifier fxPresetKey(int effect, int preset); // "Preset8_3"
juce::Identifier lockKey(int beat, int track, int parameter); // "Lock3_0_14"
juce::Identifier lockSlotsKey(int track); // "Slots11"
juce::Identifier regionKey(int track); // "Region0"
juce::Identifier trackSwingKey(int track); // "TrackSwing0"
} // namespace quillon
