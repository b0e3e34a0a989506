#pragma once

#include <juce_core/juce_core.h>

// The fixed texts of the host parameters' choices and names. They are part of the plug-in's host
// interface: hosts store and show them, so they never change.
namespace quillon::parameterchoices
{
inline constexpr int kNumSendEffects = 16;

// Track display names in track order, as the parameter names and the LFO track choices show them.
juce::String trackName(int track);

juce::StringArray sendEffectNames(); // "Room" .. "Ring mod"
juce::StringArray sendSlotEffectNames(); // "Off", then the send effects
juce::StringArray eqBandNames(); // "Low shelf", "Bell 1", "Bell 2", "Bell 3", "High shelf"
juce::StringArray driveModeNames(); // "Tape", "Tube", "Fuzz"
juce::StringArray chokeNames(); // "Off", "1" .. "4"
juce::StringArray lfoShapeNames();
juce::StringArray lfoRateNames();
juce::StringArray lfoTrackNames(); // "None", then the twelve track names
juce::StringArray lfoTargetNames();
} // namespace quillon::parameterchoices
