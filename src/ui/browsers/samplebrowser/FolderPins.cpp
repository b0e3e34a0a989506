/*
 * Turns the pinned folders from stored text into a list and back, and finds the listed folder a
 * path belongs to. parsePins() and togglePin() share the format of one path a line.
 */
#include "ui/browsers/samplebrowser/FolderPins.h"

namespace quillon::samplebrowser
{
juce::StringArray parsePins(const juce::String& stored)
{
    juce::StringArray pins;
    // Trimmed for the test only; a kept path retains its own blanks.
    for (const auto& line : juce::StringArray::fromLines(stored))
        if (line.trim().isNotEmpty())
            pins.add(line);
    return pins;
}

juce::String togglePin(const juce::StringArray& pins, const juce::String& path)
{
    auto changed = pins;
    if (changed.contains(path))
        changed.removeString(path);
    else
        changed.add(path);
    return changed.joinIntoString("\n");
}

int findContainingFolder(const juce::Array<juce::File>& folders, const juce::File& target)
{
    int best = -1;
    for (int i = 0; i < folders.size(); ++i)
    {
        const auto& folder = folders.getReference(i);
        if (folder == juce::File() || ! (target == folder || target.isAChildOf(folder)))
            continue;
        // Strictly longer, so for /a/b/c the folder /a/b beats /a, and a duplicate leaves the
        // first index standing.
        if (best < 0 || folder.getFullPathName().length() > folders.getReference(best).getFullPathName().length())
            best = i;
    }
    return best;
}
} // namespace quillon::samplebrowser
