/*
 * Runs the settings card inside a container on a 1074 by 563 root and checks its layout, its
 * switches, its links and the text of the build stamp. Each panel test builds its own rig, acts on
 * the card or container directly, then reads the effect from the stored setting, the launcher's
 * record, the editor or the component tree. Clicks made with triggerClick are posted, so those
 * tests drain the message queue before they look at the result. Handlers called directly, such as
 * onClick or mouseDown, take effect at once. The launcher only records commands, so a test can
 * check what would have been opened.
 */
#include <gtest/gtest.h>

#include "BrowserTestRig.h"
#include "engine/processor/SettingsStore.h"
#include "support/UserSettingsFile.h"
#include "export/AudioExportService.h"
#include "model/Keys.h"
#include "model/Paths.h"
#include "platform/WebLinks.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/RecordingLauncher.h"
#include "support/ScopedTheme.h"
#include "ui/browsers/BuildStamp.h"
#include "ui/browsers/SettingsContainerView.h"
#include "ui/editor/MorvaneAudioProcessorEditor.h"
#include "ui/shell/theme/ModeChanges.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
namespace
{
// The settings overlay at the root view's size, as the root view opens it.
struct SettingsRig : BrowserRig
{
    SettingsRig()
    {
        container = std::make_unique<SettingsContainerView>(std::make_unique<AboutComponent>(
            project, processor.settings, [this] { ++reloads; }, [this] { ++closes; }));
        // Set before any test can press a link, so commands end up in the launched list, where
        // their arguments can be compared.
        container->about->launcher = &launcher;
        root.setSize(1074, 563);
        container->setBounds(root.getLocalBounds());
        root.addAndMakeVisible(*container);
    }

    AboutComponent& card() { return *container->about; }

    // Members are destroyed in reverse order, so the container goes first. The root it sits in,
    // the launcher it points to and the counters its callbacks write to all outlive it; keep it
    // declared last.
    juce::Component root;
    RecordingLauncher launcher;
    int reloads = 0, closes = 0;
    std::unique_ptr<SettingsContainerView> container;
};

// Counts deliveries only. It lives on a test's stack, so it has to be removed from a broadcaster
// before the test returns.
struct CountingListener final : juce::ChangeListener
{
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};
} // namespace

TEST(BuildStamp, DateAndTimeTextsMakeTheStamp)
{
    struct Case
    {
        const char *date, *time, *expected;
    };
    // A one-digit day is padded with a space in the input and with a zero in the stamp, and the
    // seconds are cut, not rounded: 23:59:59 gives 2359. A month name that is not known, such as
    // Foo, yields 01 instead of an error.
    const Case cases[] { { "Jan  5 2025", "09:07:03", "20250105.0907" },
                         { "Dec 31 1999", "23:59:59", "19991231.2359" },
                         { "Sep 10 2026", "00:00:00", "20260910.0000" },
                         { "Foo  5 2025", "09:07:03", "20250105.0907" },
                         { "jan 12 2025", "10:30:00", "20250112.1030" } };
    for (const auto& c : cases)
        EXPECT_EQ(buildStamp(c.date, c.time), c.expected) << c.date << " " << c.time;

    // This build's own stamp: eight digits of the date, a dot and four of the time.
    const auto label = buildLabelText();
    EXPECT_TRUE(label.startsWith("   Build: ")) << label;
    const auto stamp = label.fromFirstOccurrenceOf("Build: ", false, false);
    // The value changes with each build, so only its shape is checked. Thirteen characters with
    // twelve digits leave room for one other character, and index 8 fixes that as the dot.
    EXPECT_EQ(stamp.length(), 13) << label;
    EXPECT_EQ(stamp.retainCharacters("0123456789").length(), 12) << label;
    EXPECT_EQ(stamp[8], '.') << label;
}

TEST(SettingsPanel, TheCardIsCentredWithItsRowsInPlace)
{
    SettingsRig rig;
    auto& card = rig.card();
    // Centring gives x = (1074 - 468) / 2 = 303 and y = (563 - 322) / 2 = 120.5, cut to 120. These
    // bounds depend on the root size set in the rig.
    EXPECT_EQ(card.getBounds(), juce::Rectangle<int>(303, 120, 468, 322));
    // The version is the project's, the one hosts read from the bundles.
    EXPECT_EQ(card.titleLabel.getText(), "Korvanta " KORVANTA_PROJECT_VERSION);
    EXPECT_EQ(card.titleLabel.getBounds(), juce::Rectangle<int>(0, 27, 468, 22));
    // The shown rows follow each other; the web links have no address yet and are hidden.
    int y = 100;
    // Each row is 14 high with a gap of 7, so the tops are at 100, 121 and 142. The hidden links
    // take up no space between them.
    for (auto* button : { &card.tooltipButton, &card.themeButton, &card.exportsButton })
    {
        EXPECT_TRUE(button->isVisible()) << button->getButtonText();
        EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(0, y, 468, 14)) << button->getButtonText();
        y += 21;
    }
    // This button is hidden, yet its text is already set.
    EXPECT_EQ(card.rateButton.getButtonText(), "Like Korvanta? Rate us!");
    EXPECT_EQ(card.exportsButton.getButtonText(), "Open export folder");
    EXPECT_EQ(card.buildLabel.getBounds(), juce::Rectangle<int>(0, 290, 468, 16));
    EXPECT_EQ(card.buildLabel.getText(), buildLabelText());
}

TEST(SettingsPanel, ThePressOutsideTheCardClosesAndNoItemReloadsTheEngine)
{
    SettingsRig rig;
    // The card covers x from 303 to 771 and y from 120 to 442, so (400, 300) is on it and (50, 50)
    // is not. The press goes straight to the container's handler, so no draining is needed.
    rig.container->mouseDown(mouseEventAt(*rig.container, { 400.0f, 300.0f }));
    EXPECT_EQ(rig.container->getParentComponent(), &rig.root) << "on the card";
    rig.container->mouseDown(mouseEventAt(*rig.container, { 50.0f, 50.0f }));
    // Closing only detaches the container from its parent. The rig still owns it, which is why the
    // card can be read on the next line.
    EXPECT_EQ(rig.container->getParentComponent(), nullptr);
    EXPECT_NE(rig.container->about, nullptr) << "kept by its owner";
    EXPECT_EQ(rig.reloads, 0);
    // A press outside takes the container down without going through the close callback given to
    // the card.
    EXPECT_EQ(rig.closes, 0);
}

TEST(SettingsPanel, TheTooltipSwitchIsOutsideTheUndoHistoryAndSetsTheDelay)
{
    SettingsRig rig;
    // With no stored property the switch counts as off, which the first button text confirms.
    ASSERT_FALSE(rig.project.temporaryState.hasProperty(keys::IsTooltipEnabled));
    // createEditor hands over ownership. The editor is declared after the rig, so it is destroyed
    // before the processor it belongs to.
    std::unique_ptr<MorvaneAudioProcessorEditor> editor(
        dynamic_cast<MorvaneAudioProcessorEditor*>(rig.processor.createEditor()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(rig.card().tooltipButton.getButtonText(), "ToolTip: Off");
    // Starts from an empty history, so that a later canUndo could only be true because of the
    // switch.
    rig.project.undoManager.clearUndoHistory();

    // The click is only posted here and runs during the drain. The second drain leaves room for
    // messages that were posted while the first was handled.
    rig.card().tooltipButton.triggerClick();
    drainMessages();
    drainMessages();
    EXPECT_EQ(rig.card().tooltipButton.getButtonText(), "ToolTip: On");
    EXPECT_TRUE((bool) rig.project.temporaryState[keys::IsTooltipEnabled]);
    EXPECT_EQ(editor->getTooltipDelay(), 700);
    EXPECT_FALSE(rig.project.undoManager.canUndo());

    rig.card().tooltipButton.triggerClick();
    drainMessages();
    drainMessages();
    EXPECT_EQ(rig.card().tooltipButton.getButtonText(), "ToolTip: Off");
    // Off is also expressed as a delay: 1000000 in place of the 700 used when on.
    EXPECT_EQ(editor->getTooltipDelay(), 1000000);
}

TEST(SettingsPanel, TheThemeSwitchWritesTheSettingAtOnceAndAnnouncesIt)
{
    // Declared before the rig, so the theme scope is entered before the card is built and left
    // after it is gone.
    ScopedTheme dark(0);
    SettingsRig rig;
    auto& user = userSettingsFile(rig.processor.settings);
    ASSERT_FALSE(user.containsKey(settingskeys::uiTheme));
    EXPECT_EQ(rig.card().themeButton.getButtonText(), "Theme: Dark");
    CountingListener listener;
    auto broadcaster = theme::ModeChanges::getShared();
    broadcaster->addChangeListener(&listener);

    // Calling onClick directly runs the handler on the spot. That lets the checks below see the
    // state after the write but before the announcement has been delivered.
    rig.card().themeButton.onClick();
    EXPECT_EQ(user.getValue(settingskeys::uiTheme), "light");
    EXPECT_FALSE(user.needsToBeSaved()) << "saved at once";
    // Reads the file itself, since the value held in memory would look right even if nothing had
    // reached the disk.
    EXPECT_TRUE(paths::settingsFile().loadFileAsString().contains("light"));
    EXPECT_TRUE(theme::lightThemeApplied());
    EXPECT_EQ(listener.calls, 0) << "the announcement is posted";
    drainMessages();
    EXPECT_EQ(listener.calls, 1);

    // A second panel takes its text from the current state, not from the button pressed on the
    // first one. Neither callback is needed for the theme switch, so both are left null.
    SettingsContainerView again(
        std::make_unique<AboutComponent>(rig.project, rig.processor.settings, nullptr, nullptr));
    EXPECT_EQ(again.about->themeButton.getButtonText(), "Theme: Light");
    again.about->themeButton.triggerClick();
    drainMessages();
    EXPECT_EQ(user.getValue(settingskeys::uiTheme), "dark");
    EXPECT_FALSE(theme::lightThemeApplied());
    // Gives the second announcement a chance to arrive while the listener is still registered. The
    // listener is then removed, because the shared broadcaster must not keep a pointer to a local
    // object.
    drainMessages();
    broadcaster->removeChangeListener(&listener);
}

TEST(SettingsPanel, LinksWithoutAnAddressAreHiddenAndAPressOpensNothing)
{
    SettingsRig rig;
    auto& card = rig.card();
    struct Case
    {
        juce::TextButton* button;
        platform::WebLink link;
    };
    // Pairs each button with the link it stands for, so that the address, the visibility and the
    // press are checked on the same item.
    for (const auto& c :
         { Case { &card.manualButton, platform::WebLink::manual },
           Case { &card.supportButton, platform::WebLink::support },
           Case { &card.rateButton, platform::WebLink::rating }, Case { &card.aboutButton, platform::WebLink::about } })
    {
        SCOPED_TRACE(c.button->getButtonText());
        EXPECT_TRUE(platform::webLinkAddress(c.link).isEmpty()) << "no page exists yet";
        EXPECT_FALSE(c.button->isVisible());
        // A hidden button gets no mouse input of its own, so the card's handler is called with an
        // event made for that button. This shows that the empty address stops the launch, not just
        // the hiding.
        card.mouseDown(mouseEventAt(*c.button, { 5.0f, 5.0f }));
        EXPECT_TRUE(rig.launcher.launched.empty());
    }
    // The card's background and its title belong to no link, so a press there must launch nothing
    // either.
    card.mouseDown(mouseEventAt(card, { 5.0f, 5.0f }));
    card.mouseDown(mouseEventAt(card.titleLabel, { 5.0f, 5.0f }));
    EXPECT_TRUE(rig.launcher.launched.empty());
}

TEST(SettingsPanel, TheExportLinkCreatesTheMissingFolderThenOpensIt)
{
    SettingsRig rig;
    const auto exports = AudioExportService::getExportsFolder();
    // Removes whatever an earlier test left behind; otherwise the click would not have to create
    // the folder.
    exports.deleteRecursively();
    ASSERT_FALSE(exports.exists());

    rig.card().exportsButton.triggerClick();
    drainMessages();
    EXPECT_TRUE(exports.isDirectory());
    // Asserted, not expected, because the next line indexes the first element.
    ASSERT_EQ(rig.launcher.launched.size(), 1u);
    // The path is an argument of its own, so spaces in it need no quoting.
    EXPECT_EQ(rig.launcher.launched[0], (juce::StringArray { "xdg-open", exports.getFullPathName() }));

    // A file where the folder should be: nothing is opened.
    exports.deleteRecursively();
    ASSERT_TRUE(exports.replaceWithText("not a folder"));
    rig.card().exportsButton.triggerClick();
    drainMessages();
    // The count is still the one from the first click, so the second added nothing.
    EXPECT_EQ(rig.launcher.launched.size(), 1u);
    // Clears the blocking file, so that later tests can have a folder at this path again.
    exports.deleteFile();
}
} // namespace quillon::test
