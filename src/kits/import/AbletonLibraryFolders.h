#pragma once

#include <juce_core/juce_core.h>

namespace quillon::kitimport
{
// Where Ableton keeps the libraries a drum rack's samples may come from. Folders are listed
// whether or not they exist; the search skips those that do not.
struct AbletonLibraryFolders
{
    juce::StringArray packFolders; // home / "Music/Ableton/Factory Packs"
    juce::StringArray libraryFolders; // the user library, then each installed Live's core library

    // Built from the home folder of quillon::paths and the applications folder's "Ableton Live*"
    // entries.
    static AbletonLibraryFolders find(const juce::File& applicationsFolder = juce::File("/Applications"));
};
} // namespace quillon::kitimport
