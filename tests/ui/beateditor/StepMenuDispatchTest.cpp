// What the beat editor's menus do when an item is chosen: opened through the container, answered
// through a held presenter as the real menu answers later.
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/LockParameters.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/HoldingPresenter.h"
#include "support/LockBlock.h"
#include "support/MessageLoop.h"
#include "support/RecordingProjectListener.h"
#include "support/TemporaryUserFolder.h"
#include "support/UndoNames.h"
#include "ui/beateditor/BeatEditorContainerView.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
namespace
{
constexpr int kPad = 5;
// Track indices, which also serve as indices into the entries of the lock track menu.
constexpr int kKick = 0, kRim = 1, kSnare = 2;

// The shared holding presenter, also keeping where each menu was anchored and finding ids by text.
struct HoldingPresenter : test::HoldingPresenter
{
    // Gains one element for each menu shown, null if the options name no target component.
    std::vector<juce::Component*> targets;
    void show(const MenuModel& menu, const juce::PopupMenu::Options& options,
              std::function<void(int)> callback) override
    {
        // The base class keeps the menu and its callback. Nothing is answered here, so a test can
        // change the project or close the editor before it replies.
        test::HoldingPresenter::show(menu, options, std::move(callback));
        targets.push_back(options.getTargetComponent());
    }
    // The id of the item with that text in the last menu.
    int idOf(const juce::String& text) const
    {
        // Needs a menu to have been shown. An unknown text gives 0, the same as a dismissal, so a
        // misspelt text makes the answer do nothing instead of failing here.
        const auto* item = shown.back().findItem(text);
        return item != nullptr ? item->id : 0;
    }
    // The id of the item at a path of submenu texts in the last menu.
    int idAt(const std::vector<juce::String>& path) const
    {
        // Goes down one submenu for each part but the last, which is looked up as the item. The
        // path matters because a text such as "Pan" can stand under several submenus, for example
        // Randomize and Humanize. A part that isn't found, or has no submenu, ends the walk with
        // 0.
        const MenuModel* menu = &shown.back();
        for (size_t i = 0; i + 1 < path.size() && menu != nullptr; ++i)
        {
            const auto* entry = menu->findItem(path[i]);
            menu = entry != nullptr ? entry->subMenu.get() : nullptr;
        }
        const auto* item = menu != nullptr ? menu->findItem(path.back()) : nullptr;
        return item != nullptr ? item->id : 0;
    }
    // The callback stays in the list, so one menu can be answered more than once.
    void answerLast(int id) { callbacks.back()(id); }
};

// The order of the members matters: the user folder is set up before the host is created, and the
// presenter is installed before the view. Destruction runs the other way round, with the view
// first.
struct StepMenuDispatch : ::testing::Test
{
    test::TemporaryUserFolder userFolder;
    test::HeadlessHost host { 44100.0, 256 };
    QuillonAudioProcessor& processor = host.processor();
    ProjectStateService& state = *processor.projectState;
    HoldingPresenter presenter;
    ScopedMenuPresenter scoped { presenter };
    std::unique_ptr<BeatEditorContainerView> view;

    void SetUp() override
    {
        state.setSelectedBeat(kPad);
        setEvents(kPad, kKick, test::hitsAt({ 0, 4, 8, 12, 16 }));
        setEvents(kPad, kRim, test::hitsAt({ 2, 6 }));
        view = std::make_unique<BeatEditorContainerView>(processor, state, nullptr);
        view->setSize(538, 344);
    }
    void setEvents(int pad, int track, std::vector<BeatEventV3> events)
    {
        // Writes to the slot directly and then to the state. Clearing the history keeps this
        // preparation from counting as an undo step in the tests.
        state.getBeatSlot(pad).tracks[(size_t) track] = std::move(events);
        state.writeBeatsToState();
        state.undoManager.clearUndoHistory();
    }
    std::vector<int> steps(int pad, int track) const
    {
        return test::stepsOf(state.getBeatSlot(pad).tracks[(size_t) track]);
    }
    // Opens the STEP menu with only this track selected and the range (first < 0: none).
    void openStepMenu(int track, int first = -1, int end = -1)
    {
        // The end is exclusive, so 0 and 4 mark the first beat. The range must be set before the
        // right click, which opens the menu.
        view->bottomPanel.regionStart = first;
        view->bottomPanel.regionEnd = end;
        view->onDidRightClickTrack(track);
        // A failed ASSERT only leaves this helper; the calling test carries on.
        ASSERT_FALSE(presenter.callbacks.empty());
    }
};
} // namespace

TEST_F(StepMenuDispatch, EveryKindOfItemCommitsUnderItsUndoName)
{
    // Items whose ids depend on the content of the menu are found by text or path, while the
    // commands from 3000 up have fixed ids.
    openStepMenu(kRim);
    presenter.answerLast(presenter.idOf("Fill every step"));
    openStepMenu(kRim);
    presenter.answerLast(presenter.idAt({ "Locks", "Humanize", "Pan" }));
    openStepMenu(kRim);
    presenter.answerLast(presenter.idAt({ "Locks", "Apply motion", "Fills", "Tape stop  (8 bars)" }));

    // KICK has one hit in steps 0 to 3, at step 0. Paste at 16 puts it on SNARE step 16, and 3006
    // puts it on step 32 of the pads, which pad 3 confirms.
    openStepMenu(kKick, 0, 4);
    presenter.answerLast(3000); // Copy
    openStepMenu(kSnare, 16, 20);
    presenter.answerLast(3001);
    openStepMenu(kSnare, 32, 36);
    presenter.answerLast(3006);
    openStepMenu(kKick, 0, 16);
    presenter.answerLast(3002);
    openStepMenu(kKick);
    presenter.answerLast(3005);

    EXPECT_EQ(steps(kPad, kSnare), (std::vector<int> { 16, 32 }));
    EXPECT_EQ(steps(3, kSnare), (std::vector<int> { 32 })) << "pasted into every pad";
    // The newest entry comes first. Eight items were chosen but seven names are listed, because
    // Copy changes no events and leaves no undo step.
    EXPECT_EQ(state.undoManager.getUndoDescriptions(),
              juce::StringArray({ "Vary", "Clear", "Paste to all pads", "Paste", "Region: motion Tape stop",
                                  "Region: Humanize Pan", "Region: Fill every step" }));
}

TEST_F(StepMenuDispatch, CopyPasteAndClearDropTheSelectionFirstButVaryDoesNot)
{
    // The listener is cleared after each menu has opened, so calls[0] is the first thing the
    // answer itself caused.
    test::RecordingProjectListener listener(state);
    // Copy comes before Paste, so the clipboard is filled by the time Paste is answered.
    for (int id : { 3000, 3001, 3002 })
    {
        openStepMenu(kKick, 0, 8);
        listener.clear();
        presenter.answerLast(id);
        ASSERT_FALSE(listener.calls.isEmpty()) << id;
        EXPECT_EQ(listener.calls[0], "onDidRequestClearSelection()") << id;
    }
    openStepMenu(kRim);
    listener.clear();
    presenter.answerLast(3003);
    EXPECT_EQ(listener.count("onDidRequestClearSelection()"), 0);
}

TEST_F(StepMenuDispatch, VaryWithoutDifferenceLeavesNoUndoStep)
{
    // With every track empty, a variation has nothing to change. setEvents also clears the
    // history, so canUndo() reflects only the answer.
    for (int t = 0; t < kNumTracks; ++t)
        setEvents(kPad, t, {});
    openStepMenu(kKick);
    presenter.answerLast(3004);
    EXPECT_FALSE(state.undoManager.canUndo());
}

TEST_F(StepMenuDispatch, BadAnswersAndChangesWhileTheMenuIsOpen)
{
    openStepMenu(kKick, 0, 16);
    // A copy of the callback, which can be answered repeatedly and at any later moment.
    auto answer = presenter.callbacks.back();
    // 0 is a dismissal and 31 follows the last of the 30 step items. 2999 and 3007 lie on either
    // side of the fixed ids 3000 to 3006.
    for (int id : { 0, -1, 31, 999, 1500, 2999, 3007, 100000 })
        answer(id);
    EXPECT_FALSE(state.undoManager.canUndo());
    EXPECT_EQ(state.stepClipboard, nullptr);

    // The pad switched while the menu was open: the item acts on the new pad with the old steps.
    state.setSelectedBeat(7);
    // idOf still reads the menu opened for the old pad. Every beat of its range 0 to 16 gives
    // steps 0, 4, 8 and 12.
    answer(presenter.idOf("Fill every beat"));
    EXPECT_EQ(steps(7, kKick), (std::vector<int> { 0, 4, 8, 12 }));
    EXPECT_EQ(steps(kPad, kKick), (std::vector<int> { 0, 4, 8, 12, 16 }));

    // The pad became rendered while the menu was open: Clear and Paste change nothing.
    juce::TemporaryFile rendered(".wav");
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
    // Copied while the pad is still editable. With a filled clipboard, a Paste that changes
    // nothing is due to the rendered pad and not to missing content.
    answer(3000);
    state.renderedBeatFiles[7] = rendered.getFile().getFullPathName();
    // Removes the undo entry left by the fill above, which would otherwise hide the result.
    state.undoManager.clearUndoHistory();
    for (int id : { 3001, 3002, 3003, presenter.idOf("Reverse") })
        answer(id);
    EXPECT_FALSE(state.undoManager.canUndo());
    EXPECT_EQ(steps(7, kKick), (std::vector<int> { 0, 4, 8, 12 }));

    // The editor closed before the answer came.
    state.renderedBeatFiles[7].clear();
    // Back to an editable pad with a new menu, so the closed editor is the only thing left that
    // can stop the fill.
    state.setSelectedBeat(kPad);
    openStepMenu(kKick);
    answer = presenter.callbacks.back();
    // The copied callback outlives the view, so it has to notice that the editor is gone before it
    // acts.
    view.reset();
    answer(presenter.idOf("Fill every step"));
    EXPECT_FALSE(state.undoManager.canUndo());
}

TEST_F(StepMenuDispatch, EachTabOpensItsOwnMenuFromTheOverview)
{
    // Returns the header of the menu that the overview opened, or an empty text if none came. The
    // count is compared because the presenter keeps earlier menus, whose header would otherwise be
    // returned.
    const auto openFromOverview = [this] {
        const auto before = presenter.shown.size();
        view->bottomPanel.onRegionMenu();
        return presenter.shown.size() > before ? presenter.shown.back().entries[0].text : juce::String();
    };
    view->selectTab(BeatEditorTab::fx);
    EXPECT_EQ(openFromOverview(), "") << "no row selected";
    view->fxView.selectedRows = { true, true, true, true };
    EXPECT_EQ(openFromOverview(), "All FX rows");

    processor.selectedInstrument = kSnare;
    view->selectTab(BeatEditorTab::param);
    view->timerCallback(); // the lanes take the selected instrument
    // Lanes 0 and 2 are Velocity and Ratchet; the middle lane stays unselected and is missing from
    // the header.
    view->stepParamsView.selectedLanes = { true, false, true };
    EXPECT_EQ(openFromOverview(), "SNARE Velocity, Ratchet");

    view->selectTab(BeatEditorTab::lock);
    view->stepLocksView.selectedParameters[(size_t) locks::kLockDecay] = true;
    view->stepLocksView.selectedParameters[(size_t) locks::kLockPan] = true; // no lane of SNARE shows Pan
    EXPECT_EQ(openFromOverview(), "SNARE Decay");
    // The action has to cover the same parameters as the header: Pan is still flagged as selected,
    // yet the undo name mentions only Decay.
    presenter.answerLast(presenter.idOf("Randomize"));
    EXPECT_EQ(state.undoManager.getUndoDescriptions(), juce::StringArray("Randomize Decay"));
}

TEST_F(StepMenuDispatch, LockTrackMenuPicksTheTrackAndTheButtonShowsWhileItIsOpen)
{
    std::vector<int> picked;
    view->onDidSelectLockTrack = [&picked](int track) { picked.push_back(track); };
    // A single lock on SNARE, which marks its entry in the menu with "locks".
    state.applyLockChanges(kPad, { { kSnare, locks::kLockPitch, 3, 10 } }, "set", true);
    processor.selectedInstrument = kKick;

    // triggerClick only posts the click in JUCE, so the messages must be drained before its effect
    // can be checked.
    view->lockTrackButton.triggerClick();
    test::drainMessages();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.targets.back(), &view->lockTrackButton);
    EXPECT_TRUE(presenter.shown.back().entries[0].ticked);
    EXPECT_EQ(presenter.shown.back().entries[kSnare].shortcutText, "locks");
    EXPECT_TRUE(view->lockTrackButton.getToggleState());
    presenter.answerLast(0);
    EXPECT_FALSE(view->lockTrackButton.getToggleState()) << "a dismissal turns it off too";
    EXPECT_TRUE(picked.empty());

    view->lockTrackButton.triggerClick();
    test::drainMessages();
    // Item ids are the track index plus one, which keeps 0 free for a dismissal.
    presenter.answerLast(kRim + 1);
    // Picking RIM only reported the track; the selected instrument is still KICK, index 0.
    // Previous therefore wraps round to 11, and Next wraps from 11 back to 0.
    view->lockTrackPreviousButton.triggerClick();
    test::drainMessages();
    processor.selectedInstrument = 11;
    view->lockTrackNextButton.triggerClick();
    test::drainMessages();
    EXPECT_EQ(picked, (std::vector<int> { kRim, 11, kKick }));
}
} // namespace quillon
