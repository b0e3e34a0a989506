/*
 * Answers naming questions from its arguments alone and keeps no state between calls.
 */
#include "kits/KitNaming.h"

#include "kits/KitFiles.h"

namespace quillon::kitnaming
{
Title kitTitle(const juce::String& kitName, const juce::String& storedText,
               const std::function<juce::String()>& currentText)
{
    if (kitName.isEmpty())
        return { "Untitled kit", true, false };
    // An empty `currentText` counts as unedited, since calling an empty std::function throws.
    const bool edited = storedText.isNotEmpty() && currentText && currentText() != storedText;
    return { edited ? kitName + " *" : kitName, false, edited };
}

juce::String saveAsOffer(const juce::String& kitName) { return kitName.isEmpty() ? juce::String() : kitName + " 2"; }

int findNameClash(const std::vector<KitListEntry>& entries, const juce::String& name, int skip)
{
    const auto wanted = name.trim();
    const auto stem = kitFileName(wanted);
    for (int i = 0; i < (int) entries.size(); ++i)
    {
        if (i == skip)
            continue;
        const auto& entry = entries[(size_t) i];
        // A user kit named "Snap" in a file with the stem "Thud" blocks "Snap" and also each name
        // that kitFileName turns into "Thud".
        if (entry.name.trim().equalsIgnoreCase(wanted)
            || (! entry.isFactory && entry.file.getFileNameWithoutExtension().equalsIgnoreCase(stem)))
            return i;
    }
    return -1;
}
} // namespace quillon::kitnaming
