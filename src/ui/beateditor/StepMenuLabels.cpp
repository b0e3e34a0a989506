/*
 * Builds the short texts of the step menu from zero-based steps, track lists and lengths. A bar is
 * 16 steps and a beat 4, and the range and paste labels are put together from the position and
 * track labels.
 */
#include "ui/beateditor/StepMenuLabels.h"

#include "model/Keys.h"

namespace quillon
{
juce::String stepPositionLabel(int step, bool beatsOnly)
{
    // Step 22 is bar 2, beat 2, sixteenth 3, giving "2.2.3".
    const juce::String position = juce::String(step / 16 + 1) + "." + juce::String((step / 4) % 4 + 1);
    return beatsOnly ? position : position + "." + juce::String(step % 4 + 1);
}

juce::String barRangeLabel(int firstStep, int endStep)
{
    // endStep is exclusive, so the last beat starts 4 before it: 0 to 32 reads "Bars 1.1 - 2.4".
    if (firstStep % 4 == 0 && endStep % 4 == 0)
        return "Bars " + stepPositionLabel(firstStep, true) + " - " + stepPositionLabel(endStep - 4, true);
    return "Bars " + stepPositionLabel(firstStep, false) + " - " + stepPositionLabel(endStep - 1, false);
}

juce::String trackListLabel(const std::vector<int>& tracks)
{
    if (tracks.size() >= 12)
        return "All tracks";
    if (tracks.size() >= 4)
        return juce::String((int) tracks.size()) + " tracks";
    juce::StringArray names;
    for (int track : tracks)
        names.add(defaultPadNames(track));
    return names.joinIntoString(", ");
}

juce::String pasteItemText(const std::vector<int>& clipboardTracks, int clipboardLength)
{
    juce::String text = "Paste";
    if (clipboardTracks.empty())
        return text;
    text << " " << trackListLabel(clipboardTracks);
    // Lengths of 128 steps and more are left out of the text.
    if (clipboardLength > 127)
        return text;
    // 12 steps read "(3 beats)", 5 read "(5 steps)".
    const bool beats = clipboardLength % 4 == 0;
    const int count = beats ? clipboardLength / 4 : clipboardLength;
    text << " (" << count << (beats ? " beat" : " step") << (count == 1 ? ")" : "s)");
    return text;
}

juce::String formatStepLength(int steps)
{
    // Bars are tried before beats: 32 is "2 bars", while 24 is "6 beats".
    const bool bars = steps % 16 == 0;
    const bool beats = ! bars && steps % 4 == 0;
    const int count = bars ? steps / 16 : beats ? steps / 4 : steps;
    return juce::String(count) + (bars ? " bar" : beats ? " beat" : " step") + (count == 1 ? "" : "s");
}
} // namespace quillon
