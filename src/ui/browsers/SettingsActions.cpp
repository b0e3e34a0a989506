/*
 * Carries out the settings card's actions and words its rows. The two toggles read the present
 * state, write its opposite and return the state now in force, in the form the row text functions
 * take. Opening a folder makes sure first that the folder exists.
 */
#include "ui/browsers/SettingsActions.h"

#include "engine/processor/SettingsStore.h"
#include "model/Keys.h"
#include "model/ProjectStateService.h"
#include "platform/DesktopActions.h"
#include "ui/shell/widgets/RootViewHelpers.h"
#include "ui/shell/theme/ModeChanges.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/ThemeSettings.h"

namespace quillon::settings
{
juce::String tooltipRowText(bool enabled) { return juce::String("ToolTip: ") + (enabled ? "On" : "Off"); }

juce::String themeRowText(bool light) { return juce::String("Theme: ") + (light ? "Light" : "Dark"); }

bool toggleTooltips(ProjectStateService& projectState)
{
    projectState.temporaryState.setProperty(keys::IsTooltipEnabled, ! isTooltipEnabled(projectState), nullptr);
    // Asked again after the write, not negated by hand, so the caller gets what the tree now
    // reports.
    return isTooltipEnabled(projectState);
}

bool switchTheme(SettingsStore& settings)
{
    // Read before the write: the stored value, the applied theme and the result all follow from
    // this one answer.
    const bool wasLight = theme::isLightTheme(settings);
    settings.withUserSettings([wasLight](SettingsFile& user) {
        user.setValue(settingskeys::uiTheme, wasLight ? "dark" : "light");
        user.saveIfNeeded();
    });
    // Applied also when the file could not be written.
    theme::applyTheme(wasLight ? 0 : 1);
    // Posted: the rebuild deletes the card whose click called this.
    theme::ModeChanges::getShared()->sendChangeMessage();
    return ! wasLight;
}

bool openCreatedFolder(platform::DesktopActions& desktop, const juce::File& folder)
{
    // An empty File is refused before anything is created.
    if (folder == juce::File() || ! folder.createDirectory() || ! folder.isDirectory())
        return false;
    return desktop.openFolder(folder);
}
} // namespace quillon::settings
