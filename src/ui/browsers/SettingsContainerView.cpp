#include "ui/browsers/SettingsContainerView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "model/Keys.h"
#include "ui/shell/theme/ModeChanges.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/ThemeSettings.h"
#include "ui/shell/widgets/StandInPanel.h"

namespace quillon
{
void switchTheme(QuillonAudioProcessor& processor, bool light)
{
    {
        const juce::ScopedLock lock(processor.settingsLock);
        if (auto* user = processor.settings.getUserSettings())
            user->setValue(settingskeys::uiTheme, light ? "light" : "dark");
    }
    theme::applyTheme(light ? 1 : 0);
    // Posted: the rebuild deletes the view whose click called this.
    theme::ModeChanges::getShared()->sendChangeMessage();
}

SettingsContainerView::SettingsContainerView(QuillonAudioProcessor& owner, ProjectStateService& project,
                                             std::function<void()> closeAction)
    : onClose(std::move(closeAction)), processor(owner), projectState(project)
{
    lightThemeToggle.setToggleState(theme::lightThemeApplied(), juce::dontSendNotification);
    lightThemeToggle.onClick = [this] { switchTheme(processor, lightThemeToggle.getToggleState()); };
    tooltipsToggle.setToggleState((bool) projectState.temporaryState.getProperty(keys::IsTooltipEnabled, false),
                                  juce::dontSendNotification);
    tooltipsToggle.onClick = [this] {
        projectState.temporaryState.setProperty(keys::IsTooltipEnabled, tooltipsToggle.getToggleState(), nullptr);
    };
    closeButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    for (auto* child : std::initializer_list<juce::Component*> { &lightThemeToggle, &tooltipsToggle, &closeButton })
        addAndMakeVisible(child);
}

juce::Rectangle<int> SettingsContainerView::panelBounds() const
{
    return getLocalBounds().withSizeKeepingCentre(panelWidth, panelHeight);
}

void SettingsContainerView::mouseDown(const juce::MouseEvent& event)
{
    if (! panelBounds().contains(event.getPosition()) && onClose)
        onClose();
}

void SettingsContainerView::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(0.35f));
    const auto panel = panelBounds().toFloat();
    paintStandInPanel(g, panel.withHeight(40.0f), "Settings");
    g.setColour(theme::Palette::panel);
    g.fillRoundedRectangle(panel.withTrimmedTop(36.0f), 12.0f);
}

void SettingsContainerView::resized()
{
    auto area = panelBounds().reduced(20).withTrimmedTop(36);
    lightThemeToggle.setBounds(area.removeFromTop(28));
    tooltipsToggle.setBounds(area.removeFromTop(28));
    closeButton.setBounds(area.removeFromBottom(30).removeFromRight(90));
}
} // namespace quillon
