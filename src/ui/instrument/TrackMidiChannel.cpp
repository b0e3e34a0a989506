/*
 * Converts between knob values, typed text and MIDI channel numbers; only fromValue limits its
 * result to 1..16.
 */
#include "ui/instrument/TrackMidiChannel.h"

#include <algorithm>
#include <cmath>

namespace quillon::midichannel
{
int fromValue(double value) noexcept
{
    // NaN would pass through the clamp, and casting it to int is undefined.
    if (! std::isfinite(value))
        return 1;
    return (int) std::clamp(std::nearbyint(value), 1.0, 16.0);
}

double valueFromText(const juce::String& text) { return (double) text.trim().getLargeIntValue(); }

juce::String textFromValue(double value) { return juce::String((juce::int64) std::nearbyint(value)); }
} // namespace quillon::midichannel
