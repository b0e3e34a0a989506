#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "engine/processor/SettingsStore.h"

namespace quillon::theme
{
// True when the user settings hold "uiTheme" = "light" exactly; absent, empty or any other text
// (also "Light") means dark.
bool isLightTheme(SettingsStore& settings);
} // namespace quillon::theme

namespace quillon
{
// Applies the theme the user chose last, so the editor's colours are right before its views are
// made. The editor calls it first thing when it is built.
void applyStoredTheme(SettingsStore& settings);
} // namespace quillon
