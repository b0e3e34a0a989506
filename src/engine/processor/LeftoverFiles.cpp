/*
 * Gathers the folders that saves write to and clears old temporary files from them, at most once
 * per process. The age limit kStaleAfter is passed on to the user file writer, which does the
 * removal in each folder.
 */
#include "engine/processor/LeftoverFiles.h"

#include <atomic>

#include "model/Paths.h"
#include "support/UserFileWriter.h"

namespace quillon::leftovers
{
juce::Array<juce::File> savedFileFolders()
{
    juce::Array<juce::File> folders { paths::settingsFolder(), paths::standaloneSessionFolder(), paths::presetsFolder(),
                                      paths::kitsFolder(), paths::motionsFolder() };
    for (const auto& parent : { paths::exportsFolder(), paths::importedSamplesFolder(), paths::factorySamplesFolder() })
    {
        folders.add(parent);
        // Only direct sub-folders are added, and symbolic links are skipped.
        if (parent.isDirectory())
            for (const auto& entry : juce::RangedDirectoryIterator(parent, false, "*", juce::File::findDirectories))
                if (! entry.getFile().isSymbolicLink())
                    folders.add(entry.getFile());
    }
    // The session lives beside the settings: each folder once.
    for (int i = folders.size(); --i >= 0;)
        if (folders.indexOf(folders.getReference(i)) != i)
            folders.remove(i);
    return folders;
}

int removeStaleTemporaryFiles(const juce::Array<juce::File>& folders)
{
    int removed = 0;
    for (const auto& folder : folders)
        if (folder.isDirectory())
            removed += userfile::removeStaleTemporaryFiles(folder, kStaleAfter);
    return removed;
}

void removeOnceAtStart()
{
    static std::atomic<bool> done { false };
    // exchange() returns the old value, so of several instances starting together just one gets
    // false and runs the removal.
    if (! done.exchange(true))
        removeStaleTemporaryFiles(savedFileFolders());
}
} // namespace quillon::leftovers
