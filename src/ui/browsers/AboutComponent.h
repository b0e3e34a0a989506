#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/theme/CustomLookAndFeel3.h"

namespace quillon
{
class ProjectStateService;
class SettingsStore;

namespace platform
{
class Launcher;
}

// The settings card: product and version, the tooltip and theme switches, the product's web
// pages, the exports folder and the build stamp. Its container closes it.
class AboutComponent : public juce::Component
{
public:
    // The engine reload is kept but no item calls it; the close callback is not kept.
    AboutComponent(ProjectStateService& projectState, SettingsStore& settingsStore, std::function<void()> reloadEngine,
                   std::function<void()> close);
    ~AboutComponent() override;

    static constexpr int cardWidth = 468;
    static constexpr int cardHeight = 322;
    static constexpr const char* productName = "Korvanta";
    // The project's version, the one hosts show.
    static constexpr const char* productVersion = JucePlugin_VersionString;

    juce::Label titleLabel;
    juce::TextButton tooltipButton, themeButton;
    CustomLookAndFeel3 linkLookAndFeel;
    ProjectStateService& projectState;
    SettingsStore& settingsStore;
    juce::Label buildLabel;
    juce::TextButton manualButton, supportButton, rateButton, aboutButton, exportsButton;
    std::function<void()> reloadEngine;
    // Starts the desktop's opener for links and the exports folder; tests put their own in.
    platform::Launcher* launcher;

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void openExportsFolder();

    JUCE_DECLARE_NON_COPYABLE(AboutComponent)
};
} // namespace quillon
