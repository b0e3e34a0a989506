/*
 * Collects the folders where an Ableton preset's samples may lie: two fixed places under the home
 * folder, then one core library for each match in the applications folder.
 */
#include "kits/import/AbletonLibraryFolders.h"

#include "model/Paths.h"

namespace quillon::kitimport
{
AbletonLibraryFolders AbletonLibraryFolders::find(const juce::File& applicationsFolder)
{
    const auto home = paths::userHomeFolder();
    AbletonLibraryFolders folders;
    folders.packFolders.add(home.getChildFile("Music/Ableton/Factory Packs").getFullPathName());
    folders.libraryFolders.add(home.getChildFile("Music/Ableton/User Library").getFullPathName());

    // Without this folder only the two home entries are returned.
    if (applicationsFolder.isDirectory())
    {
        // Looks at direct children only, files as well as folders, since the match is on the name
        // alone.
        auto entries = applicationsFolder.findChildFiles(juce::File::findFilesAndDirectories, false, "Ableton Live*");
        entries.sort(); // a fixed order, whatever the listing order
        for (const auto& entry : entries)
            folders.libraryFolders.add(entry.getChildFile("Contents/App-Resources/Core Library").getFullPathName());
    }
    return folders;
}
} // namespace quillon::kitimport
