/*
 * Builds the browser's status and list texts from plain numbers and entries; the row status line
 * is put together from the duration and rate helpers.
 */
#include "ui/browsers/samplebrowser/BrowserTexts.h"

namespace quillon::samplebrowser
{
// The unrounded value decides the decimals, so 9.996 still takes two and reads "10.00 s".
juce::String durationText(double seconds) { return juce::String(seconds, seconds < 10.0 ? 2 : 1) + " s"; }

juce::String rateText(double sampleRate) { return juce::String(sampleRate / 1000.0, 1); }

juce::String rowStatusText(const Entry& entry)
{
    const auto dot = juce::String::fromUTF8("  \xc2\xb7  ");
    return entry.file.getFileName() + dot + durationText(entry.duration) + dot + rateText(entry.sampleRate) + " kHz"
           + dot + (entry.numChannels == 1 ? "mono" : "stereo");
}

juce::String scanStatusText(int count, int leftOut, bool folderMode)
{
    juce::String text;
    if (count > 0)
        text = juce::String(count) + (count == 1 ? " sample" : " samples");
    else
        text =
            folderMode ? "No samples at the top of this folder; its subfolders count too" : "No samples in this folder";
    // Added to the empty texts too, so a folder of unusable files says why it lists nothing.
    if (leftOut > 0)
        text << ", " << leftOut << " left out (over 30 s, or a format a track can't load)";
    return text;
}
} // namespace quillon::samplebrowser
