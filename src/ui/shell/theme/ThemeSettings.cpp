#include "ui/shell/theme/ThemeSettings.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::theme
{
bool isLightTheme(SettingsStore& settings, const juce::CriticalSection& settingsLock)
{
    const juce::ScopedLock lock(settingsLock);
    auto* user = settings.getUserSettings();
    const auto value = user != nullptr ? user->getValue(settingskeys::uiTheme, "dark") : juce::String("dark");
    return value == "light";
}

bool isLightTheme(QuillonAudioProcessor& processor)
{
    return isLightTheme(processor.settings, processor.settingsLock);
}
} // namespace quillon::theme

namespace quillon
{
void applyStoredTheme(SettingsStore& settings, const juce::CriticalSection& settingsLock)
{
    theme::applyTheme(theme::isLightTheme(settings, settingsLock) ? 1 : 0);
}
} // namespace quillon
