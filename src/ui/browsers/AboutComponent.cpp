/*
 * Builds a card of centred text rows and connects each to its action. The switches and the export
 * folder act on a button's click, while the web links act on the mouse press, which the card hears
 * as a listener on those buttons. One table drives the setup, the press handling and the clean-up
 * of the links. Visibility is settled in the constructor, before resized stacks the rows by it.
 */
#include "ui/browsers/AboutComponent.h"

#include "engine/processor/SettingsStore.h"
#include "export/AudioExportService.h"
#include "platform/ChildProcessLauncher.h"
#include "platform/DesktopActions.h"
#include "ui/browsers/BuildStamp.h"
#include "ui/browsers/SettingsActions.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/widgets/RootViewHelpers.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/ThemeSettings.h"

namespace quillon
{
namespace
{
// Ties a link button to its texts and its page. The button is a pointer to member, so one constant
// table serves every instance of the card through this->*row.button.
struct LinkRow
{
    juce::TextButton AboutComponent::*button;
    const char* text;
    const char* helpKey;
    platform::WebLink link;
};

const LinkRow linkRows[] {
    { &AboutComponent::manualButton, "Manual", "settings.manual", platform::WebLink::manual },
    { &AboutComponent::supportButton, "Support", "settings.support", platform::WebLink::support },
    { &AboutComponent::rateButton, "Like Korvanta? Rate us!", "settings.rate", platform::WebLink::rating },
    { &AboutComponent::aboutButton, "About", "settings.about", platform::WebLink::about },
};

void styleLabel(juce::Label& label, const juce::String& text, juce::Font font, juce::Colour colour)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(font);
    label.setColour(juce::Label::textColourId, colour);
    label.setJustificationType(juce::Justification::centred);
    // Presses on a label fall through to the card beneath it.
    label.setInterceptsMouseClicks(false, false);
}
} // namespace

AboutComponent::AboutComponent(ProjectStateService& project, SettingsStore& store, std::function<void()> reload,
                               std::function<void()>)
    : projectState(project), settingsStore(store), reloadEngine(std::move(reload)),
      launcher(&platform::systemLauncher())
{
    styleLabel(titleLabel, juce::String(productName) + " " + productVersion, theme::Fonts::regular(21.0f),
               theme::Palette::textPrimary);
    styleLabel(buildLabel, buildLabelText(), theme::Fonts::regular(13.5f), theme::Palette::textMuted);
    addAndMakeVisible(titleLabel);
    addAndMakeVisible(buildLabel);

    tooltipButton.setButtonText(settings::tooltipRowText(isTooltipEnabled(projectState)));
    tooltipButton.setTooltip(helpText("settings.tooltips"));
    tooltipButton.onClick = [this] {
        // The text is made from the state that the toggle returns, so the row follows the switch
        // without a second read.
        tooltipButton.setButtonText(settings::tooltipRowText(settings::toggleTooltips(projectState)));
    };
    themeButton.setButtonText(settings::themeRowText(theme::isLightTheme(settingsStore)));
    themeButton.setTooltip(helpText("settings.theme"));
    // The editor rebuilds everything with a new card when the switch arrives, so the text stays.
    themeButton.onClick = [this] { settings::switchTheme(settingsStore); };

    for (const auto& row : linkRows)
    {
        auto& button = this->*row.button;
        button.setButtonText(row.text);
        button.setTooltip(helpText(row.helpKey));
        // Pages open on the press, which the card hears through its listener.
        button.addMouseListener(this, true);
        // A page that is not to be shown keeps its button, which is left out of view and takes no
        // row in resized.
        button.setVisible(platform::isWebLinkShown(row.link));
    }
    exportsButton.setButtonText("Open export folder");
    exportsButton.setTooltip(helpText("settings.exports"));
    exportsButton.onClick = [this] { openExportsFolder(); };

    for (auto* button :
         { &tooltipButton, &themeButton, &manualButton, &supportButton, &rateButton, &aboutButton, &exportsButton })
    {
        button->setLookAndFeel(&linkLookAndFeel);
        // addChildComponent leaves visibility alone, so a link hidden above stays hidden;
        // addAndMakeVisible would show it again.
        if (button->getParentComponent() == nullptr)
            addChildComponent(button);
    }
    // JUCE components start invisible, and the link table did not cover these three.
    for (auto* button : { &tooltipButton, &themeButton, &exportsButton })
        button->setVisible(true);
}

AboutComponent::~AboutComponent()
{
    for (const auto& row : linkRows)
        (this->*row.button).removeMouseListener(this);
    // tooltipButton and themeButton are declared before linkLookAndFeel, so they are destroyed
    // after it. Without this reset they would still be using it when it goes.
    for (auto* button :
         { &tooltipButton, &themeButton, &manualButton, &supportButton, &rateButton, &aboutButton, &exportsButton })
        button->setLookAndFeel(nullptr);
}

// Receives presses on the card itself as well as on the link buttons. A press on the card matches
// no row and does nothing; one on supportButton matches the second row and opens that page alone.
void AboutComponent::mouseDown(const juce::MouseEvent& event)
{
    for (const auto& row : linkRows)
    {
        auto& button = this->*row.button;
        if (event.eventComponent == &button || button.isParentOf(event.eventComponent))
        {
            // Built at the time of the press, so a launcher put in after construction is the one
            // used.
            platform::DesktopActions(*launcher).openWebLink(row.link);
            return;
        }
    }
}

void AboutComponent::openExportsFolder()
{
    platform::DesktopActions desktop(*launcher);
    settings::openCreatedFolder(desktop, AudioExportService::getExportsFolder());
}

void AboutComponent::paint(juce::Graphics& g)
{
    // The half-pixel inset keeps the frame inside the card: at a width of 468 it runs from 0.5 to
    // 467.5. The lower limit of 0 covers a card that has no size yet.
    theme::drawPanel(g, { 0.5f, 0.5f, (float) std::max(0, getWidth() - 1), (float) std::max(0, getHeight() - 1) },
                     10.0f);
}

void AboutComponent::resized()
{
    const int w = getWidth();
    titleLabel.setBounds(0, 27, w, 22);
    // Hidden links leave no gap: the rows shown follow each other.
    int y = 100;
    // With all seven shown, the rows start at 100, 121 and so on to 226, and the last ends at 240,
    // clear of the build label at 290 in a card 322 high. A hidden button gets the same place as
    // the next one.
    for (auto* button :
         { &tooltipButton, &themeButton, &manualButton, &supportButton, &rateButton, &aboutButton, &exportsButton })
    {
        button->setBounds(0, y, w, 14);
        if (button->isVisible())
            y += 21;
    }
    buildLabel.setBounds(0, getHeight() - 32, w, 16);
}
} // namespace quillon
