#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
class SettingsStore;
}

namespace quillon::samplebrowser
{
// The browser's values in the per-user settings file. A write is saved at once, so a second
// instance opening the browser sees it.
juce::String readSetting(SettingsStore& settings, const char* key, const juce::String& fallback);
void writeSetting(SettingsStore& settings, const char* key, const juce::var& value);
} // namespace quillon::samplebrowser
