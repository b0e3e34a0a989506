/*
 * Cuts fixed columns out of the compiler's date and time texts and joins them into a stamp that
 * sorts by time.
 */
#include "ui/browsers/BuildStamp.h"

namespace quillon
{
namespace
{
int monthNumber(const juce::String& name)
{
    static const char* const months[] { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    for (int i = 0; i < 12; ++i)
        if (name == months[i])
            return i + 1;
    return 1;
}

juce::String twoDigits(int value) { return juce::String(value).paddedLeft('0', 2); }
} // namespace

juce::String buildStamp(const juce::String& dateText, const juce::String& timeText)
{
    // The day is padded with a blank ("Jan  5"), which the number reading skips.
    const int day = dateText.substring(4, 6).trim().getIntValue();
    // "Jan  5 2025" and "09:07:03" give "2025", "01", "05", then "09" and "07": "20250105.0907".
    // The seconds are dropped.
    return dateText.substring(7, 11) + twoDigits(monthNumber(dateText.substring(0, 3))) + twoDigits(day) + "."
           + timeText.substring(0, 2) + timeText.substring(3, 5);
}

// Both macros expand when this source is compiled, so the stamp is fixed in the binary.
juce::String buildLabelText() { return "   Build: " + buildStamp(__DATE__, __TIME__); }
} // namespace quillon
