/*
 * Reads the stored theme choice as a yes or no and hands it to applyTheme as 1 for light, 0 for
 * dark.
 */
#include "ui/shell/theme/ThemeSettings.h"

#include "engine/processor/SettingsStore.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::theme
{
bool isLightTheme(SettingsStore& settings) { return settings.getValue(settingskeys::uiTheme, "dark") == "light"; }
} // namespace quillon::theme

namespace quillon
{
void applyStoredTheme(SettingsStore& settings) { theme::applyTheme(theme::isLightTheme(settings) ? 1 : 0); }
} // namespace quillon
