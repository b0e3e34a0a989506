#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// What a kit track plays, as the kit panel shows it: the sound's name without extension and
// whether the track's own sample file is gone.
struct KitTrackSound
{
    juce::String name;
    bool missing = false;
};

// Option 0 is the track's own file at `customPath` (missing when the path names no file, a
// folder included); option n >= 1 is the n-th of the track's factory samples, never missing; a
// factory sample file named by a saved state but gone from the list (`missingFactoryFile`, empty
// otherwise) is missing under that name; anything else is no sound.
inline KitTrackSound kitTrackSound(int option, const juce::String& customPath, const juce::Array<juce::File>& factory,
                                   const juce::String& missingFactoryFile = {})
{
    if (missingFactoryFile.isNotEmpty())
        return { missingFactoryFile.upToLastOccurrenceOf(".", false, false), true };
    if (option == 0)
    {
        if (customPath.isEmpty())
            return {};
        if (! juce::File::isAbsolutePath(customPath))
            return { customPath.fromLastOccurrenceOf("/", false, false).upToLastOccurrenceOf(".", false, false), true };
        const juce::File file(customPath);
        return { file.getFileNameWithoutExtension(), ! file.existsAsFile() };
    }
    if (option >= 1 && option <= factory.size())
        return { factory.getReference(option - 1).getFileNameWithoutExtension(), false };
    return {};
}
} // namespace quillon
