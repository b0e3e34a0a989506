#pragma once

#include <juce_core/juce_core.h>

// The texts the kit panel shows about where generated kits come from.
namespace quillon::kitsourcemessages
{
// When nothing can be drawn from: with External on the folder is missing, otherwise the
// sound folder is not in use.
inline juce::String cannotGenerate(bool externalOn)
{
    return externalOn ? "Choose a sound folder, or tick Factory." : "Tick External to use the sound folder.";
}

// The report of a generation or re-roll that waited for a scan and was dropped by a project load.
inline constexpr int generationDropped = -2;

// After a generation or re-roll reported `count` (-1 when it ran at once, generationDropped):
// empty unless a scan found nothing or a load dropped it.
inline juce::String afterGenerate(int count, const juce::String& soundFolder)
{
    if (count == generationDropped)
        return "A project was loaded before the sound folder was scanned: nothing was generated.";
    if (count != 0)
        return {};
    const auto name = juce::File::isAbsolutePath(soundFolder) ? juce::File(soundFolder).getFileName() : soundFolder;
    return "No drum sounds found in " + name + ". Loops and files over 8 s are skipped.";
}

// The status line while a scan runs.
inline juce::String scanning(const juce::String& soundFolder)
{
    const auto name = juce::File::isAbsolutePath(soundFolder) ? juce::File(soundFolder).getFileName() : soundFolder;
    return "Scanning " + name + "...";
}
} // namespace quillon::kitsourcemessages
