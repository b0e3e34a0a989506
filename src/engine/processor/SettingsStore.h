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
// settings read only what the user file holds. Every access holds the store's own lock, so views on
// the message thread and an editor closing on a host's thread never meet inside the file.
class SettingsStore
{
public:
    // Opens the user file at the paths as they stand now.
    void open();

    juce::String getValue(juce::StringRef key, const juce::String& fallback = {});
    bool getBoolValue(juce::StringRef key, bool fallback = false);
    int getIntValue(juce::StringRef key, int fallback = 0);
    // The file is written after the save delay, or at once by saveIfNeeded().
    void setValue(juce::StringRef key, const juce::var& value);
    bool saveIfNeeded();

    // Why the settings file could not be written since the last call, or empty text.
    juce::String takeSaveFailure();

    // Runs fn on the user file (opened on first use) under the lock, for steps that must not be
    // interleaved with another caller's; returns what fn returns.
    template <typename Fn>
    decltype(auto) withUserSettings(Fn&& fn)
    {
        const juce::ScopedLock hold(lock);
        return fn(*getUserSettings());
    }

private:
    // The user file, opened on first use; never null. The caller holds the lock.
    SettingsFile* getUserSettings();

    juce::CriticalSection lock;
    std::unique_ptr<SettingsFile> user;
};
} // namespace quillon
