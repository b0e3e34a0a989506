#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// The build stamp "yyyymmdd.hhmm" from the compiler's date text ("Jan  5 2025") and time text
// ("09:07:03"). An unknown month counts as January.
juce::String buildStamp(const juce::String& dateText, const juce::String& timeText);

// "   Build: " and the stamp of this build.
juce::String buildLabelText();
} // namespace quillon
