#pragma once

#include <memory>

#include <juce_data_structures/juce_data_structures.h>

#include "engine/processor/SettingsFile.h"

// The per-user settings file shared by every instance of the plug-in.
namespace quillon::settingskeys
{
inline constexpr const char* uiTheme = "uiTheme";
inline constexpr const char* editorWidth = "editorWidthV2";
inline constexpr const char* editorHeight = "editorHeightV2";
inline constexpr const char* sampleBrowserFolder = "sampleBrowserFolder";
inline constexpr const char* sampleBrowserPins = "sampleBrowserPins";
inline constexpr const char* sampleBrowserAutoPreview = "sampleBrowserAutoPreview";
inline constexpr const char* auditionTrackOnSelect = "auditionTrackOnSelect";
} // namespace quillon::settingskeys

namespace quillon
{
inline constexpr int kSettingsSaveDelayMs = 3000;

// The store's options: XML, saved a while after a change, keys case-sensitive, placed at
// paths::settingsFile() as the paths stand when this is called.
juce::PropertiesFile::Options settingsStorageOptions();

// One instance's handle on the user settings file. There is no shared all-users file: the user
// settings read only what the user file holds.
class SettingsStore
{
public:
    // Opens the user file at the paths as they stand now.
    void open();

    // The user file, opened on first use; never null.
    SettingsFile* getUserSettings();

    bool saveIfNeeded();

private:
    std::unique_ptr<SettingsFile> user;
};
} // namespace quillon
