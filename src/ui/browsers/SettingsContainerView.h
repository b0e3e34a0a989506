#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;

// The settings overlay over the whole root view, as far as it is built: a panel with the theme and
// tooltip switches and a close button. A click outside the panel closes it as the close button does.
class SettingsContainerView : public juce::Component
{
public:
    SettingsContainerView(QuillonAudioProcessor& processor, ProjectStateService& projectState,
                          std::function<void()> onClose);

    static constexpr int panelWidth = 320;
    static constexpr int panelHeight = 180;

    juce::ToggleButton lightThemeToggle { "Light theme" };
    juce::ToggleButton tooltipsToggle { "Show tooltips" };
    juce::TextButton closeButton { "Close" };
    std::function<void()> onClose;

    juce::Rectangle<int> panelBounds() const;

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    QuillonAudioProcessor& processor;
    ProjectStateService& projectState;
};

// Stores the theme in the user settings, applies it and tells the editor, which rebuilds its views.
void switchTheme(QuillonAudioProcessor& processor, bool light);
} // namespace quillon
