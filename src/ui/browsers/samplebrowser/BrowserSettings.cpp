/*
 * Reads and writes single browser values through the settings store; a write sets the value and
 * saves the file within one withUserSettings() call.
 */
#include "ui/browsers/samplebrowser/BrowserSettings.h"

#include "engine/processor/SettingsStore.h"

namespace quillon::samplebrowser
{
juce::String readSetting(SettingsStore& settings, const char* key, const juce::String& fallback)
{
    return settings.getValue(key, fallback);
}

void writeSetting(SettingsStore& settings, const char* key, const juce::var& value)
{
    settings.withUserSettings([&](SettingsFile& user) {
        user.setValue(key, value);
        user.saveIfNeeded();
    });
}
} // namespace quillon::samplebrowser
