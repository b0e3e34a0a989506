#pragma once

#include <memory>

#include <juce_data_structures/juce_data_structures.h>

#include "engine/processor/SettingsFile.h"

// The framework's settings file of the standalone program, where its window keeps the audio device,
// the window's place and, in versions before the session file, the project. It is read and written
// as the per-user settings are (SettingsFile: through the guard for outside XML, an unreadable file
// kept aside), never by the framework's own loader.
namespace quillon::standalonesettings
{
// Where the framework's window keeps the project of an older version, as its base64 text.
inline constexpr const char* kEarlierStateKey = "filterState";
// The audio device, as the framework's window writes it; read back by the framework's own parser.
inline constexpr const char* kAudioSetupKey = "audioSetup";

// The file as the framework's standalone application names it ("~/.config/<name>.settings" on Linux).
juce::PropertiesFile::Options options(const juce::String& applicationName);

// The file, large enough to hold an older version's project. An audio device value that the guard
// refuses is dropped: the framework parses it unguarded and would fall back to the default device.
std::unique_ptr<SettingsFile> open(const juce::PropertiesFile::Options& fileOptions);

// The project bytes of an older version's value: empty unless the text is the framework's base64 of
// a block no larger than a state block may be.
juce::MemoryBlock earlierState(const juce::String& text);
} // namespace quillon::standalonesettings
