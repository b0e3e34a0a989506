#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "engine/processor/SettingsStore.h"

class QuillonAudioProcessor;

namespace quillon::theme
{
// True when the user settings hold "uiTheme" = "light" exactly; absent, empty or any other text
// (also "Light") means dark. Holds `settingsLock` only while it reads.
bool isLightTheme(SettingsStore& settings, const juce::CriticalSection& settingsLock);
bool isLightTheme(QuillonAudioProcessor& processor);
} // namespace quillon::theme

namespace quillon
{
// Applies the theme the user chose last, so the editor's colours are right before its views are
// made. The editor calls it first thing when it is built.
void applyStoredTheme(SettingsStore& settings, const juce::CriticalSection& settingsLock);
} // namespace quillon
