#pragma once

#include <juce_core/juce_core.h>

// Every folder and file name of the program on the user's machine comes from here.
//
// On Linux: user data under ~/.local/share/Ostrel/Korvanta, the settings file under
// ~/.config/Ostrel/Korvanta. On macOS both live in ~/Library/Application Support/Ostrel/Korvanta,
// and the factory samples in /Library/Application Support/Ostrel/Korvanta/Samples.
namespace quillon::paths
{
inline constexpr const char* makerFolderName = "Ostrel";
inline constexpr const char* productFolderName = "Korvanta";

// The product folder that holds the user's presets, kits, motions, exports and samples.
juce::File userDataFolder();

juce::File presetsFolder();
juce::File kitsFolder();
juce::File importedSamplesFolder(); // "Imported Samples", beside the kits
juce::File motionsFolder();
juce::File exportsFolder();
juce::File factorySamplesFolder();

// The user's trash: ~/.local/share/Trash on Linux (the XDG layout), ~/.Trash on macOS.
juce::File trashFolder();

// Where mounted volumes appear, most specific first; the first one that exists is the "Volumes"
// root of a folder tree.
juce::Array<juce::File> volumesFolderCandidates();
// The user's home folder; under a test root, root/home (tests create what they need in it).
juce::File userHomeFolder();

// The folder of the settings file, and the options that place "Korvanta.settings" in it.
juce::File settingsFolder();
juce::File settingsFile();
// Where the standalone program keeps its project between runs (beside the settings file).
juce::File standaloneSessionFolder();

// Tests move every folder below `root` (data in root/data, settings in root/config); an empty
// File restores the real folders. Not for use while other threads read paths.
void setRootForTesting(const juce::File& root);
juce::File rootForTesting();
} // namespace quillon::paths
