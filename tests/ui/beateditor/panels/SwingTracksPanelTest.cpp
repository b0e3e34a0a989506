/*
 * Drives the SwingTracksPanel by calling its buttons' handlers and its keyPressed, without a
 * window. A click changes the project, the project notifies its listeners, and the
 * RefreshingListener has the panel read the flags again, which is also how undo and redo reach the
 * buttons. The header test needs a whole processor instead, because the Swing parameter gets into
 * the project through the processor's timer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/ProjectStateService.h"
#include "support/GTestPrinters.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "ui/beateditor/panels/SwingTracksPanel.h"

namespace quillon
{
namespace
{
// Reads the toggle states of the buttons rather than the project, so a refresh that did not happen
// shows up as a difference.
std::vector<bool> shownFlags(const SwingTracksPanel& panel)
{
    std::vector<bool> on;
    for (const auto& button : panel.trackButtons)
        on.push_back(button->getToggleState());
    return on;
}

// Refreshes the panel on every swing change, as the pad strip does.
struct RefreshingListener : public ProjectStateService::Listener
{
    // Declare it after the project and the panel, since it holds references to both and removes
    // itself from the project when destroyed.
    explicit RefreshingListener(ProjectStateService& p, SwingTracksPanel& s) : project(p), panel(s)
    {
        project.addListener(this);
    }
    ~RefreshingListener() override { project.removeListener(this); }
    void onDidChangeSwing() override { panel.refresh(); }

    ProjectStateService& project;
    SwingTracksPanel& panel;
};
} // namespace

TEST(SwingTracksPanel, ButtonsShowTheFlagsAndFollowEditsUndoAndRedo)
{
    ProjectStateService project(nullptr);
    SwingTracksPanel panel(project);
    panel.setBounds(0, 0, 452, 82);
    RefreshingListener listener(project, panel);
    EXPECT_EQ(shownFlags(panel), std::vector<bool>(kNumTracks, true)) << "a new project swings every track";
    EXPECT_EQ(panel.trackButtons[5]->getButtonText(), "O HAT");

    // Calling the handler directly skips the button's own click handling, so the new toggle state
    // has to come from what the handler sets off.
    panel.trackButtons[0]->onClick();
    auto kickOff = std::vector<bool>(kNumTracks, true);
    kickOff[0] = false;
    EXPECT_EQ(shownFlags(panel), kickOff);
    EXPECT_EQ(project.undoManager.getUndoDescription(), "Swing off");

    project.undoManager.undo();
    EXPECT_EQ(shownFlags(panel), std::vector<bool>(kNumTracks, true));
    project.undoManager.redo();
    EXPECT_EQ(shownFlags(panel), kickOff);

    panel.noneButton.onClick();
    EXPECT_EQ(shownFlags(panel), std::vector<bool>(kNumTracks, false));
    // All tracks are off here, so this click turns track 4 on and the step is named "Swing on".
    panel.trackButtons[4]->onClick();
    EXPECT_TRUE(project.isTrackSwingOn(4));
    EXPECT_EQ(project.undoManager.getUndoDescription(), "Swing on");
    panel.allButton.onClick();
    EXPECT_EQ(shownFlags(panel), std::vector<bool>(kNumTracks, true));
}

TEST(SwingTracksPanel, HeaderShowsTheSwingParameterAsPercent)
{
    test::HeadlessHost host;
    auto& project = *host.processor().projectState;
    SwingTracksPanel panel(project);
    auto& swing = *host.processor().parameterState.getParameter("Swing");
    // The texts fit 50 + 25 * value: 0.64 gives 50 + 16, shown as "66%".
    const std::pair<float, const char*> cases[] = { { 1.0f, "75%" }, { 0.64f, "66%" }, { 0.0f, "50%" } };
    for (const auto& [value, text] : cases)
    {
        host.setParameter(swing, value);
        // The processor's timer mirrors the parameter into the project.
        EXPECT_TRUE(test::runMessageLoopUntil(
            [&project, value = value] { return std::abs(project.swingAmount - (double) value) < 1e-4; }));
        // No listener refreshes this panel, so the header has to keep up with the project without
        // outside help.
        EXPECT_EQ(panel.headerValueText(), juce::String(text));
    }
}

TEST(SwingTracksPanel, DoneAndPlainEscCallOnDoneEscWithAModifierIsNotConsumed)
{
    ProjectStateService project(nullptr);
    SwingTracksPanel panel(project);
    int done = 0;
    panel.onDone = [&done] { ++done; };

    panel.doneButton.onClick();
    EXPECT_TRUE(panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    // One call came from the button and one from plain Esc.
    EXPECT_EQ(done, 2);
    // Returning false lets the key travel on to other handlers, so Esc with a modifier stays free
    // for them.
    for (const auto modifier :
         { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::commandModifier, juce::ModifierKeys::altModifier })
        EXPECT_FALSE(panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, modifier, 0)));
    EXPECT_FALSE(panel.keyPressed(juce::KeyPress('a')));
    EXPECT_EQ(done, 2);
}
} // namespace quillon
