#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "engine/processor/SettingsStore.h"

namespace quillon
{
// Applies the theme the user chose last ("uiTheme" in the settings), so the editor's colours are
// right before its first window opens. The processor's constructor calls it; the editor layer
// defines it, which keeps this folder free of any view code.
void applyStoredTheme(SettingsStore& settings, const juce::CriticalSection& settingsLock);
} // namespace quillon
