/*
 * Applies one set of rules to names typed by the user: stripping a chosen file's name, comparing
 * and ordering names, refusing unusable ones and finding the file that already holds a name. The
 * lookup uses the same comparison and order as the lists, so both agree on what counts as one
 * name.
 */
#include "model/TypedNames.h"

namespace quillon::typednames
{
juce::String nameOfChosenFile(const juce::File& chosen, const juce::String& extension)
{
    const auto typed = chosen.getFileName().trim();
    // Trimming comes first so a space after the extension cannot hide it; the second trim below
    // drops a space left before its dot.
    const auto name = typed.endsWithIgnoreCase(extension) ? typed.dropLastCharacters(extension.length()) : typed;
    return name.trim();
}

bool sameName(const juce::String& a, const juce::String& b) { return a.trim().equalsIgnoreCase(b.trim()); }

bool listedBefore(const juce::String& a, const juce::String& b)
{
    const int natural = a.compareNatural(b, false);
    return natural != 0 ? natural < 0 : a.compare(b) < 0;
}

juce::String whyNotAFileName(const juce::String& name, const juce::String& noun)
{
    if (name.trim().isEmpty())
        return "Could not save " + noun + ": type a name";
    const auto refused = [&](const juce::String& reason) {
        return "Could not save " + noun + " \"" + name + "\": " + reason;
    };
    if (name.contains(".."))
        return refused("a " + noun + " name cannot contain \"..\"");
    if (name.containsAnyOf("/\\"))
        return refused("a " + noun + " name cannot contain \"/\" or \"\\\"");
    if (name.containsChar(0))
        return refused("not a valid " + noun + " name");
    return {};
}

juce::File findSameNamedFile(const juce::File& folder, const juce::String& name, const juce::String& extension)
{
    const auto exact = folder.getChildFile(name + extension);
    // The parent check rejects a name that getChildFile resolved into another folder.
    if (exact.existsAsFile() && exact.getParentDirectory() == folder)
        return exact;

    juce::File found;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*"))
    {
        const auto fileName = file.getFileName();
        if (! fileName.endsWithIgnoreCase(extension))
            continue;
        const auto fileNameWithout = fileName.dropLastCharacters(extension.length());
        // Keeping the earliest match makes the result independent of the order in which the folder
        // is scanned.
        if (sameName(fileNameWithout, name) && (found == juce::File() || listedBefore(fileName, found.getFileName())))
            found = file;
    }
    return found;
}
} // namespace quillon::typednames
