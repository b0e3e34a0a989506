/*
 * Drives the lock lanes through direct calls of the mouse and key handlers and checks the view's
 * fields, the locks stored in the project and the names in the undo history. A stroke first
 * changes only the view's copy of the locks and reaches the project at mouse-up, as one undo step.
 * Changes of the lanes in the project come back through listener calls that reload the view, while
 * the notice of a cleared selection is posted and needs the message loop to run. Menu answers
 * arrive after the click and may find the view gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/LockParameters.h"
#include "model/PadContentKeys.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/TemporaryUserFolder.h"
#include "support/UndoNames.h"
#include "ui/lanes/LockLaneMenus.h"
#include "ui/lanes/StepLocksView.h"
#include "ui/lanes/StepLocksViewFixture.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
using namespace locks;
using test::StepLocksViewTest;
using Mods = juce::ModifierKeys;
using test::left;
using test::pad;
using test::right;
using test::snare;

TEST_F(StepLocksViewTest, ReloadShowsTheLockTrackOfTheShownPadAndBar)
{
    EXPECT_EQ(view->beat, pad);
    EXPECT_EQ(view->bar, 2);
    EXPECT_EQ(view->track, snare);
    EXPECT_EQ(view->laneParameters, (std::array<int, 4> { kLockPitch, kLockDecay, kLockVolume, kLockSend2 }));
    EXPECT_EQ(view->stepEvents[0].velocity, 100);
    // stepEvents is indexed by column, but an event keeps its step in the pattern: 2 * 16 + 4 =
    // 36.
    EXPECT_EQ(view->stepEvents[4].step, 36);
    // A column without a hit still has an entry: velocity 0 marks it as empty, with a ratchet
    // count of 2.
    EXPECT_EQ(view->stepEvents[1].velocity, 0);
    EXPECT_EQ(view->stepEvents[1].ratchetCount, 2);

    host.setParameter(*processor.parameters.pitch[snare], 0.25f);
    view->reload(pad, 9, 40); // a bar and track from outside are clamped
    // Bar 9 becomes 7, the last of 8, and track 40 the last track.
    EXPECT_EQ(view->bar, 7);
    EXPECT_EQ(view->track, kNumTracks - 1);
    // Base values belong to the shown track, so the snare has to be shown again before its Pitch
    // is read. The parameter at 0.25 means 3 semitones.
    view->reload(pad, 2, snare);
    EXPECT_FLOAT_EQ(view->baseValues[kLockPitch], 3.0f);
}

TEST_F(StepLocksViewTest, HitTestsFollowTheColumnsLanesAndZoom)
{
    // Columns begin at x = 131; the label column lies to the left of that.
    EXPECT_EQ(view->stepAtX(130.9f), -1);
    EXPECT_EQ(view->stepAtX(131.0f), 0);
    EXPECT_EQ(view->stepAtX(layout().columnX(5) - 0.5f), 4) << "the gap counts to the left column";
    EXPECT_EQ(view->stepAtX(455.0f), 15);

    EXPECT_EQ(view->laneAtY(27.0f), -1);
    EXPECT_EQ(view->laneAtY(28.0f), kLockPitch);
    EXPECT_EQ(view->laneAtY(laneBox(2).top + 1.0f), kLockVolume);
    EXPECT_EQ(view->laneAtY(laneBox(3).top + laneBox(3).height + 4.5f), -1);

    // Zoomed, the one lane fills the height from 28 to the last row at 225, whatever position it
    // had before.
    view->zoomedParameter = kLockVolume;
    EXPECT_EQ(view->laneAtY(28.0f), kLockVolume);
    EXPECT_EQ(view->laneAtY(225.0f), kLockVolume);
    EXPECT_EQ(view->laneAtY(27.0f), -1);

    StepLocksView empty(processor, state);
    EXPECT_EQ(empty.laneAtY(50.0f), -1) << "no width, no lane";
}

TEST_F(StepLocksViewTest, ChevronHitBoxFollowsTheMeasuredWidthOfTheLaneName)
{
    for (int position = 0; position < 4; ++position)
    {
        const int p = view->laneParameters[(size_t) position];
        // The chevron stands behind the name, so its hit box moves with the width the name has in
        // this font.
        const float width = theme::Fonts::regular(13.0f).getStringWidthFloat(lockParameter(p).name);
        const juce::Point<float> anchor(24.0f + width + 5.0f, laneBox(position).centre() - 3.0f);
        // hitHeader writes the parameter to hit and sets it back to -1 on a miss, as the last
        // check of the loop shows.
        int hit = -1;
        EXPECT_EQ(view->hitHeader(anchor + juce::Point<float>(14.5f, 0.0f), hit), StepLocksView::HeaderHit::Pick);
        EXPECT_EQ(hit, p);
        EXPECT_EQ(view->hitHeader(anchor + juce::Point<float>(-6.5f, 0.0f), hit), StepLocksView::HeaderHit::None)
            << lockParameter(p).name;
        EXPECT_EQ(hit, -1);
    }
    int hit = -1;
    EXPECT_EQ(view->hitHeader({ 104.0f, laneBox(1).centre() }, hit), StepLocksView::HeaderHit::Zoom);
    EXPECT_EQ(hit, kLockDecay);
    EXPECT_EQ(view->hitHeader({ 84.5f, laneBox(3).centre() }, hit), StepLocksView::HeaderHit::Hold);
    EXPECT_EQ(hit, kLockSend2);

    view->zoomedParameter = kLockSend2;
    // The zoomed header uses another font and lays its buttons out anew: the chevron's box begins
    // about 7 px behind the name, and the zoom and hold buttons are reached at y = 60.
    const float zoomedWidth = theme::Fonts::semiBold(14.0f).getStringWidthFloat("Send 2");
    EXPECT_EQ(view->hitHeader({ zoomedWidth + 7.5f, 33.0f }, hit), StepLocksView::HeaderHit::Pick);
    EXPECT_EQ(view->hitHeader({ zoomedWidth + 6.5f, 33.0f }, hit), StepLocksView::HeaderHit::None);
    EXPECT_EQ(view->hitHeader({ 5.0f, 60.0f }, hit), StepLocksView::HeaderHit::Zoom);
    EXPECT_EQ(view->hitHeader({ 47.5f, 60.0f }, hit), StepLocksView::HeaderHit::Hold);
}

TEST_F(StepLocksViewTest, AStrokeDrawsIntoTheViewAndCommitsOnceAtMouseUp)
{
    const auto box = laneBox(2);
    press({ columnCentre(0), box.top + 0.3f * box.height });
    // The drag jumps from column 0 to column 3 in one event; the columns between are not filled
    // in.
    drag({ columnCentre(3), box.top + 0.6f * box.height });
    EXPECT_NE(view->locks[snare][kLockVolume][32], 0);
    EXPECT_EQ(stored(kLockVolume, 32), 0) << "nothing is written before mouse-up";
    release({ columnCentre(3), box.top + 0.6f * box.height });

    for (int step : { 32, 35 })
    {
        // Byte 0 means no lock, so it is ruled out before decoding.
        const auto byte = stored(kLockVolume, step);
        ASSERT_NE(byte, 0) << step;
        const float value = decodeLockValue(kLockVolume, byte);
        EXPECT_FLOAT_EQ(value / 0.5f, std::round(value / 0.5f)) << "Volume lands on 0.5 dB steps";
    }
    EXPECT_EQ(stored(kLockVolume, 33), 0) << "a stroke sets only the columns it touches";
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray { "Draw locks" });
}

TEST_F(StepLocksViewTest, StrokesPastTheLaneClampAndEraseWithAltOrTheRightButton)
{
    const auto box = laneBox(1);
    press({ columnCentre(0), box.centre() });
    drag({ columnCentre(0), box.top - 30.0f });
    drag({ columnCentre(1), box.top + box.height + 30.0f });
    release({ columnCentre(1), box.top + box.height + 30.0f });
    // A lock byte runs from 1 to 255, as 0 is kept for no lock. The lowest value is therefore 1.
    EXPECT_EQ(stored(kLockDecay, 32), 255) << "above the lane: the maximum";
    EXPECT_EQ(stored(kLockDecay, 33), 1) << "below the lane: the minimum";

    stroke(1, 0, 0.5f, 0, 0.5f, Mods(Mods::leftButtonModifier | Mods::altModifier));
    EXPECT_EQ(stored(kLockDecay, 32), 0);
    stroke(1, 1, 0.5f, 1, 0.5f, right);
    EXPECT_EQ(stored(kLockDecay, 33), 0);
    // Newest first: both erasures were made after the drawing.
    EXPECT_EQ(test::undoAllNames(state.undoManager),
              (juce::StringArray { "Erase locks", "Erase locks", "Draw locks" }));
}

TEST_F(StepLocksViewTest, CommandWritesTheColumnInEveryLoopBarAndOnlyThere)
{
    setLoop(1, 3);
    stroke(0, 5, 0.5f, 5, 0.5f, Mods(Mods::leftButtonModifier | Mods::commandModifier));
    // Column 5 in bars 1, 2 and 3 is 16 + 5 = 21, 37 and 53. Steps 5 and 69 are the same column in
    // bars 0 and 4, just outside the loop.
    for (int step : { 21, 37, 53 })
        EXPECT_NE(stored(kLockPitch, step), 0) << step;
    for (int step : { 5, 69 })
        EXPECT_EQ(stored(kLockPitch, step), 0) << step;

    view->reload(pad, 5, snare); // outside the loop range: the bar alone
    stroke(0, 2, 0.5f, 2, 0.5f, Mods(Mods::leftButtonModifier | Mods::commandModifier));
    // Bar 5, column 2 is 5 * 16 + 2 = 82. Step 18 is column 2 of loop bar 1, which must not be
    // written along.
    EXPECT_NE(stored(kLockPitch, 82), 0);
    EXPECT_EQ(stored(kLockPitch, 18), 0);
    EXPECT_EQ(test::undoAllNames(state.undoManager).size(), 2);
}

TEST_F(StepLocksViewTest, AStrokeThatChangesNothingLeavesNoUndoStep)
{
    stroke(0, 4, 0.25f, 4, 0.25f);
    state.undoManager.clearUndoHistory();
    // The same stroke encodes to the same byte, so there is no difference to write.
    stroke(0, 4, 0.25f, 4, 0.25f);
    EXPECT_FALSE(state.undoManager.canUndo());
    stroke(3, 6, 0.5f, 6, 0.5f, right); // erasing where nothing is locked
    EXPECT_FALSE(state.undoManager.canUndo());
}

TEST_F(StepLocksViewTest, TheStepStripTogglesOnAClickAndPaintsOnADragInOneUndoStep)
{
    auto stepsOfSnare = [&] { return test::fieldOf(state.getBeatSlot(pad).tracks[snare], &BeatEventV3::step); };
    // Heights below 28 belong to the step strip; 10 is inside it. Column 1 is step 33.
    click({ columnCentre(1), 10.0f });
    EXPECT_EQ(stepsOfSnare(), (std::vector<int> { 32, 33, 36, 40, 44 }));
    EXPECT_EQ(state.undoManager.getUndoDescription(), "Toggle step");
    state.undoManager.clearUndoHistory();

    // Column 5, step 37, is empty before the press. The path goes on to column 7 and back, and the
    // whole gesture has to end up in one undo step.
    press({ columnCentre(5), 10.0f });
    drag({ columnCentre(7), 10.0f });
    drag({ columnCentre(6), 10.0f });
    release({ columnCentre(6), 10.0f });
    EXPECT_EQ(stepsOfSnare(), (std::vector<int> { 32, 33, 36, 37, 40, 44 }));
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray { "Draw steps" });
    // undoAllNames has undone the drag as a side effect, so the steps are those from before it.
    EXPECT_EQ(stepsOfSnare(), (std::vector<int> { 32, 33, 36, 40, 44 }));
}

TEST_F(StepLocksViewTest, ARenderedPadKeepsItsLocksAndStepsButHeadersAndSelectionWork)
{
    const auto audio = user.root().getChildFile("pad.wav");
    ASSERT_TRUE(audio.replaceWithText("RIFF"));
    state.renderedBeatFiles[pad] = audio.getFullPathName();
    view->reload();
    ASSERT_TRUE(view->renderedPad);

    stroke(0, 0, 0.1f, 3, 0.1f);
    click({ columnCentre(2), 10.0f });
    EXPECT_EQ(stored(kLockPitch, 32), 0);
    EXPECT_EQ(state.getBeatSlot(pad).tracks[snare].size(), 4u);
    EXPECT_FALSE(state.undoManager.canUndo());

    // In the label column x = 94 is a lane's hold button, x = 114 its zoom button and x = 40 the
    // plain label.
    click({ 94.0f, laneBox(0).centre() });
    EXPECT_TRUE(state.getHeldLockParams()[kLockPitch]);
    EXPECT_TRUE(view->heldParams[kLockPitch]) << "the listener call rereads the held flags";
    click({ 114.0f, laneBox(1).centre() });
    EXPECT_EQ(view->zoomedParameter, kLockDecay);

    int changed = 0;
    view->selection.onSelectionChanged = [&] { ++changed; };
    // Decay is still zoomed, so the label column belongs to it and y = 100 selects Decay, whatever
    // lane lies there otherwise.
    click({ 40.0f, 100.0f });
    EXPECT_EQ(view->selectedLanes(), std::vector<int> { kLockDecay });
    EXPECT_EQ(changed, 1);
}

TEST_F(StepLocksViewTest, EscapeUnzoomsOnlyAZoomedLane)
{
    const juce::KeyPress escape(juce::KeyPress::escapeKey);
    // Returning false leaves the key to the next handler, so Escape is taken only when there is a
    // zoom to end.
    EXPECT_FALSE(view->keyPressed(escape));
    click({ 114.0f, laneBox(2).centre() });
    ASSERT_EQ(view->zoomedParameter, kLockVolume);
    EXPECT_FALSE(view->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, Mods::shiftModifier, 0)));
    EXPECT_TRUE(view->keyPressed(escape));
    EXPECT_EQ(view->zoomedParameter, -1);
    EXPECT_EQ(view->hover.param, -1);
}

TEST_F(StepLocksViewTest, AZoomedStrokeUsesTheWholeHeight)
{
    view->zoomedParameter = kLockPan;
    view->laneParameters[3] = kLockPan;
    const auto box = layout().zoomedLane();
    // The stroke is set up by hand, without a press, and drawAt is called for one point; its
    // parameter has to agree with the zoomed one.
    view->stroke = { true, false, false, kLockPan };
    view->drawAt({ columnCentre(0), box.top + box.height * 0.25f });
    // A quarter of the height from the top of a scale from 1 down to -1 is 1 - 2 * 0.25 = 0.5.
    EXPECT_NEAR(decodeLockValue(kLockPan, view->locks[snare][kLockPan][32]), 0.5f, 0.01f);
}

TEST_F(StepLocksViewTest, ReloadUnzoomsAndDropsLanesThatWentAway)
{
    int cleared = 0;
    view->selection.onSelectionCleared = [&] { ++cleared; };
    view->zoomedParameter = kLockSend2;
    view->selectionMode = true;
    view->selectedParameters[kLockSend2] = true;

    auto slots = state.getProjectState().getOrCreateChildWithName(keys::LockSlots, nullptr);
    slots.setProperty(lockSlotsKey(snare), "0,2,5,3", nullptr); // Send 2 gives way to Crush

    EXPECT_EQ(view->laneParameters[3], kLockCrush) << "the lane change reloaded the view";
    EXPECT_EQ(view->zoomedParameter, -1);
    EXPECT_FALSE(view->hasSelectedParameter());
    EXPECT_EQ(cleared, 0) << "posted, not called at once";
    test::drainMessages();
    EXPECT_EQ(cleared, 1);

    // A selection that survives posts nothing; a posted call finds the mode ended and does nothing.
    view->selectedParameters[kLockPitch] = true;
    view->reload();
    EXPECT_EQ(view->selectedLanes(), std::vector<int> { kLockPitch });
    view->selectedParameters.fill(false);
    view->selectedParameters[kLockCrush] = true;
    // This change takes the selected Crush away and posts again. Only then is the mode ended, so
    // the posted call arrives too late to count.
    slots.setProperty(lockSlotsKey(snare), "0,2,5,1", nullptr);
    view->selectionMode = false;
    test::drainMessages();
    EXPECT_EQ(cleared, 1);
}

TEST_F(StepLocksViewTest, TheAsyncClearDoesNothingOnceTheViewIsGone)
{
    int cleared = 0;
    view->selection.onSelectionCleared = [&] { ++cleared; };
    view->selectionMode = true;
    view->selectedParameters[kLockSend2] = true;
    state.getProjectState()
        .getOrCreateChildWithName(keys::LockSlots, nullptr)
        .setProperty(lockSlotsKey(snare), "0,2,5,3", nullptr);
    // The clear is posted but not yet delivered when the view goes.
    view.reset();
    test::drainMessages();
    EXPECT_EQ(cleared, 0);
}

TEST_F(StepLocksViewTest, LaneSelectionInTheLabelColumnAndTheCells)
{
    std::vector<std::string> calls;
    view->selection.onSelectionChanged = [&] { calls.push_back("changed"); };
    view->selection.onSelectionCleared = [&] { calls.push_back("cleared"); };
    view->selection.onSelectionMenuRequested = [&] { calls.push_back("menu"); };
    view->selection.onStepRangeDragged = [&](int a, int b) {
        calls.push_back("range " + std::to_string(a) + " " + std::to_string(b));
    };
    // These are steps of the pattern: 32 to 40 are columns 0 to 8 of the shown bar.
    // onStepRangeDragged reports columns instead, as the expected calls show.
    view->selection.getSelectedStepRange = [] { return std::pair<int, int> { 32, 40 }; };

    click({ 40.0f, laneBox(1).centre() }, right); // popup on an unselected lane: select it, then the menu
    EXPECT_EQ(view->selectedLanes(), std::vector<int> { kLockDecay });
    view->selectionMode = true;
    // Shift extends from the lane last selected, Decay at position 1, down to position 3, so
    // Volume between them joins.
    click({ 40.0f, laneBox(3).centre() }, Mods(Mods::leftButtonModifier | Mods::shiftModifier));
    EXPECT_EQ(view->selectedLanes(), (std::vector<int> { kLockDecay, kLockVolume, kLockSend2 }));
    click({ 40.0f, laneBox(2).centre() }, Mods(Mods::leftButtonModifier | Mods::commandModifier));
    EXPECT_EQ(view->selectedLanes(), (std::vector<int> { kLockDecay, kLockSend2 }));
    click({ 40.0f, laneBox(2).centre() }); // plain click: that lane alone
    EXPECT_EQ(view->selectedLanes(), std::vector<int> { kLockVolume });
    // Taking away the last selected lane reports "cleared" instead of "changed".
    click({ 40.0f, laneBox(2).centre() }, Mods(Mods::leftButtonModifier | Mods::commandModifier));
    EXPECT_TRUE(view->selectedLanes().empty());

    // Cells in selection mode: a drag selects lanes and a column range; a popup inside it asks for the menu.
    press({ columnCentre(2), laneBox(1).centre() });
    // y = 500 is far below the view and counts as the last lane.
    drag({ columnCentre(6), 500.0f });
    release({ columnCentre(6), 500.0f });
    EXPECT_EQ(view->selectedLanes(), (std::vector<int> { kLockDecay, kLockVolume, kLockSend2 }));
    // Column 7 is step 39, inside 32 to 40, and column 9 is step 41, outside.
    click({ columnCentre(7), laneBox(2).centre() }, right);
    click({ columnCentre(9), laneBox(2).centre() }, right); // outside the range: nothing
    click({ columnCentre(7), laneBox(0).centre() }, right); // unselected lane: nothing

    // The first right click gives "changed" and "menu", the four clicks after it the next four
    // entries, and the drag one range at the press and one at the move.
    EXPECT_EQ(calls, (std::vector<std::string> { "changed", "menu", "changed", "changed", "changed", "cleared",
                                                 "range 2 2", "range 2 6", "menu" }));
    EXPECT_EQ(stored(kLockDecay, 34), 0) << "selection clicks never draw";
}

TEST_F(StepLocksViewTest, TheLaneMenuPicksAParameterAndIgnoresLateAnswers)
{
    std::vector<LockChange> changes;
    // The 37 locks fill steps 0 to 36, from bar 0 into the shown bar 2, so the count in the menu
    // is not limited to the shown bar.
    for (int s = 0; s < 37; ++s)
        changes.push_back({ snare, kLockPitch, s, 60 });
    state.applyLockChanges(pad, changes, "Draw locks", true);
    state.undoManager.clearUndoHistory();

    const float width = theme::Fonts::regular(13.0f).getStringWidthFloat("Pitch");
    click({ 24.0f + width + 9.0f, laneBox(0).centre() - 1.0f });
    ASSERT_EQ(menus.shown.size(), 1u);
    const auto& menu = menus.shown[0];
    EXPECT_EQ(menu.entries[0].text, "SNARE, lane 1");
    EXPECT_EQ(menu.entries[1].text, "Another param clears these 37 Pitch locks (every pad)");
    EXPECT_FALSE(menu.entries[1].enabled);
    // IDs are the parameter number plus 1, because 0 is the menu's result for no choice.
    EXPECT_TRUE(menu.findItem(kLockPitch + 1)->ticked);
    EXPECT_EQ(menu.findItem(kLockVolume + 1)->text, "Volume  (swap with lane 3)");

    menus.callbacks[0](kLockPitch + 1); // the ticked one again
    menus.callbacks[0](0);
    menus.callbacks[0](-1);
    EXPECT_FALSE(state.undoManager.canUndo());
    menus.callbacks[0](kLockReso + 1);
    EXPECT_EQ(view->laneParameters[0], kLockReso) << "the change notification reloaded the lanes";
    // Pitch has lost its lane, and its locks went with it, as the menu had warned.
    EXPECT_EQ(stored(kLockPitch, 0), 0);
    EXPECT_EQ(state.undoManager.getUndoDescription(), "Lock lane: Reso");

    click({ 24.0f + theme::Fonts::regular(13.0f).getStringWidthFloat("Reso") + 9.0f, laneBox(0).centre() - 1.0f });
    ASSERT_EQ(menus.shown.size(), 2u);
    view.reset();
    menus.callbacks[1](kLockCrush + 1);
    EXPECT_EQ(state.undoManager.getUndoDescription(), "Lock lane: Reso") << "a view that is gone changes nothing";
}

TEST_F(StepLocksViewTest, TheSlotMenuModelListsOfferedParametersInOrder)
{
    // The model is built from plain arguments, without a view: track, lane index from 0, current
    // parameter, lock count, the parameters of the four lanes and whether the pad is rendered.
    const auto menu =
        buildLockSlotMenu(snare, 2, kLockPitch, 37, { kLockVolume, kLockPan, kLockPitch, kLockAttack }, false);
    std::vector<std::string> lines;
    for (const auto& e : menu.entries)
        lines.push_back(e.kind == MenuModel::Kind::separator ? "---" : e.text.toStdString());
    // The text numbers lanes from 1, so index 2 reads "lane 3". The current parameter carries no
    // swap note.
    EXPECT_EQ(lines, (std::vector<std::string> {
                         "SNARE, lane 3", "Another param clears these 37 Pitch locks (every pad)",
                         "Volume  (swap with lane 1)", "Pan  (swap with lane 2)", "Pitch", "Attack  (swap with lane 4)",
                         "Decay", "Filter", "Reso", "---", "Crush", "Send 1", "Send 2", "Send 3" }));
    EXPECT_EQ(menu.findItem("Decay")->id, kLockDecay + 1);

    const auto rendered =
        buildLockSlotMenu(snare, 0, kLockVolume, 0, { kLockVolume, kLockPan, kLockPitch, kLockAttack }, true);
    // With 0 locks there is nothing to clear, so the warning is left out and the parameters begin
    // at entry 1.
    EXPECT_EQ(rendered.entries[1].text, "Volume");
    for (int id : rendered.itemIds())
        EXPECT_FALSE(rendered.findItem(id)->enabled) << id;
}

// Also when it is switched off again before the mouse comes up: the stroke ended when it went on.
TEST_F(StepLocksViewTest, SelectionModeSwitchedOnDuringAStrokeDropsIt)
{
    const auto box = laneBox(0);
    for (const bool offAgain : { false, true })
    {
        press({ columnCentre(0), box.top + 2.0f });
        drag({ columnCentre(1), box.top + 2.0f });
        // The mouse is still down here; the drag and release below belong to a stroke that has
        // ended and must not start it again.
        view->setSelectionMode(true);
        EXPECT_EQ(view->locks[snare][kLockPitch][32], 0) << "dropped at once";
        if (offAgain)
            view->setSelectionMode(false);
        drag({ columnCentre(2), box.top + 2.0f });
        release({ columnCentre(2), box.top + 2.0f });
        EXPECT_EQ(stored(kLockPitch, 32), 0) << offAgain;
        EXPECT_FALSE(state.undoManager.canUndo()) << offAgain;
        // The first round leaves the mode on, and a press would then select instead of draw in the
        // second.
        view->setSelectionMode(false);
    }
}

TEST_F(StepLocksViewTest, HoverSetsTheTooltipOfWhatIsUnderThePointer)
{
    auto move = [&](juce::Point<float> at) { view->mouseMove(test::mouseEventAt(*view, at, Mods())); };
    move({ 114.0f, laneBox(0).centre() });
    EXPECT_EQ(view->getTooltip(), "Expand this lane to show its value scale. Key: Esc to zoom out.");
    move({ 40.0f, laneBox(0).centre() });
    EXPECT_TRUE(view->getTooltip().startsWith("Set this parameter"));
    move({ columnCentre(3), laneBox(0).centre() });
    EXPECT_TRUE(view->getTooltip().isEmpty());
    EXPECT_EQ(view->hover.column, 3);
    EXPECT_EQ(view->hover.param, kLockPitch);
    view->mouseExit(test::mouseEventAt(*view, { 0.0f, 0.0f }, Mods()));
    EXPECT_EQ(view->hover.param, -1);
}
} // namespace quillon
