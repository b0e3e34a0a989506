#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "engine/processor/SettingsStore.h"

namespace quillon
{
class ProjectStateService;

namespace platform
{
class DesktopActions;
}

// What the settings card does, without a window.
namespace settings
{
juce::String tooltipRowText(bool enabled); // "ToolTip: On" / "ToolTip: Off"
juce::String themeRowText(bool light); // "Theme: Light" / "Theme: Dark"

// Flips "IsTooltipEnabled" of the temporary tree, outside the undo history; returns the new state.
bool toggleTooltips(ProjectStateService& projectState);

// Stores the other theme in the user settings and saves them at once, applies it and announces
// it; the editor rebuilds its views when the announcement arrives. Returns whether it is light now.
bool switchTheme(SettingsStore& settings);

// Creates the folder with its parents when missing, then opens it; false when it could not be
// made or opened.
bool openCreatedFolder(platform::DesktopActions& desktop, const juce::File& folder);
} // namespace settings
} // namespace quillon
