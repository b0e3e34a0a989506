/*
 * Drives an FXSequencerView with made-up mouse events and checks its working rows, the project's
 * stored text, a log of its callbacks and the undo names. A press or drag on a cell changes only
 * the view's fxRows; the release writes the changed steps to the project as one undo step, and
 * project changes come back through a reload. Points are taken from the view's own layout, so the
 * tests follow its geometry. undoAllNames really undoes what it lists, so stored values have to be
 * checked before it is called.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/PadContentKeys.h"
#include "support/HeadlessHost.h"
#include "support/HoldingPresenter.h"
#include "support/ImageProbes.h"
#include "support/MouseEvents.h"
#include "support/UndoNames.h"
#include "support/ViewClicks.h"
#include "ui/lanes/FXSequencerView.h"
#include "ui/lanes/LaneColumns.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
constexpr int kSequencerPad = 3;

const juce::ModifierKeys leftClick { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys rightClick { juce::ModifierKeys::rightButtonModifier };
// The left button flag is set as well, since the modifiers alone would describe no pressed button.
// JUCE maps commandModifier to Ctrl on Windows and Linux.
const juce::ModifierKeys commandClick { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier };
const juce::ModifierKeys shiftClick { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier };

struct FXSequencerViewTest : ::testing::Test
{
    test::HeadlessHost host { 44100.0, 256 };
    ProjectStateService& state = *host.processor().projectState;
    // Held by pointer so a test can destroy the view while a menu callback is still pending.
    // Declared after host, it also goes away before the project state it works on.
    std::unique_ptr<FXSequencerView> view;
    juce::StringArray calls;

    // Pad and bar are chosen before the history is cleared and the view is built, so the view
    // starts on pad 3, bar 0. The log is still empty after the final reload, which lets tests
    // compare calls with exact lists.
    void SetUp() override
    {
        state.setSelectedBeat(kSequencerPad);
        state.setSelectedBar(0);
        state.undoManager.clearUndoHistory();
        view = std::make_unique<FXSequencerView>(state);
        view->setSize(456, 226);
        view->selection.onSelectionChanged = [this] { calls.add("changed"); };
        view->selection.onSelectionCleared = [this] { calls.add("cleared"); };
        view->selection.onSelectionMenuRequested = [this] { calls.add("menu"); };
        view->selection.onStepRangeDragged = [this](int a, int b) {
            calls.add("range " + juce::String(a) + " " + juce::String(b));
        };
        // The fixed range lies in bar 2, whose steps are 32 to 47, so a test that clicks inside it
        // has to select that bar first.
        view->selection.getSelectedStepRange = [] { return std::make_pair(32, 40); };
        view->onRowFocused = [this](int row, int preset) {
            calls.add("focus " + juce::String(row) + " " + juce::String(preset));
        };
        view->reload();
    }

    juce::Point<float> cellPoint(int row, int column) const { return view->layout().cell(row, column).getCentre(); }
    // The x picks the header area in the row: these tests use 8 for the dot, 40 or 50 for the
    // name, 90 for hold and 110 for the effect picker.
    juce::Point<float> headerPoint(int row, float x) const { return { x, view->layout().rowCentre(row) }; }

    // Each helper makes a new ViewClicks for a single event, so what ties a press, its drags and
    // its release together is the state kept in the view.
    void press(juce::Point<float> at, juce::ModifierKeys mods = leftClick)
    {
        test::ViewClicks { *view }.press(at, mods);
    }
    void drag(juce::Point<float> at, juce::ModifierKeys mods = leftClick) { test::ViewClicks { *view }.drag(at, mods); }
    void release(juce::Point<float> at, juce::ModifierKeys mods = leftClick)
    {
        test::ViewClicks { *view }.release(at, mods);
    }
    void click(juce::Point<float> at, juce::ModifierKeys mods = leftClick)
    {
        test::ViewClicks { *view }.click(at, mods);
    }

    juce::String stored(int row) const
    {
        return state.getProjectState()
            .getChildWithName(keys::FXLanes)
            .getProperty(fxLaneKey(kSequencerPad, row))
            .toString();
    }
    // Goes through the project's own reader and returns steps of the whole pad, not columns:
    // column 4 of bar 1 is step 16 + 4 = 20.
    std::vector<int> storedSteps(int row) const
    {
        BeatFXRows rows;
        state.readBeatFXLanes(rows, kSequencerPad);
        std::vector<int> steps;
        for (int s = 0; s < kNumSteps; ++s)
            if (rows[(size_t) row][(size_t) s] != 0)
                steps.push_back(s);
        return steps;
    }
    // Written without an undo manager, so setting up a loop adds nothing to the undo names. The
    // end bar belongs to the loop: 1 to 3 covers three bars.
    void setLoop(int start, int end)
    {
        auto beat = state.getBeat(kSequencerPad);
        beat.setProperty(keys::StartBeatKey, start, nullptr);
        beat.setProperty(keys::EndBeatKey, end, nullptr);
    }
};
} // namespace

TEST_F(FXSequencerViewTest, ACellClickReachesTheProjectOnlyAtTheRelease)
{
    press(cellPoint(1, 2));
    // The view's own row shows the edit at once. The digit is the row's preset index plus one, so
    // preset 0 writes 1.
    EXPECT_EQ(view->fxRows[1][2], 1);
    EXPECT_EQ(stored(1), "") << "nothing is written before the release";
    release(cellPoint(1, 2));
    EXPECT_EQ(stored(1), "001");
    EXPECT_EQ(view->currentRow, 1);

    click(cellPoint(1, 2));
    EXPECT_EQ(stored(1), "") << "a click on a set cell clears it";
    click(cellPoint(1, 5));
    click(cellPoint(1, 5), rightClick);
    EXPECT_EQ(stored(1), "") << "a pop-up click clears";
    // Step 7 is already clear, so this click changes nothing. The four names below come from
    // setting and clearing step 2, then setting and clearing step 5.
    click(cellPoint(1, 7), rightClick);
    EXPECT_EQ(test::undoAllNames(state.undoManager),
              juce::StringArray({ "Edit FX steps", "Edit FX steps", "Edit FX steps", "Edit FX steps" }))
        << "clearing a clear step adds no step";
}

TEST_F(FXSequencerViewTest, DraggingPaintsForwardAndClearsBackInOneStep)
{
    state.setSelectedBar(1);
    view->reload();
    // In bar 1 columns 4 to 7 are steps 20 to 23. Coming back to column 5 clears 23, 22 and 21, so
    // only the pressed step 20 is left to commit.
    press(cellPoint(0, 4));
    drag(cellPoint(0, 7));
    EXPECT_EQ(view->fxRows[0][16 + 7], 1);
    drag(cellPoint(0, 5));
    drag({ 20.0f, 30.0f }); // over the label column: ignored
    release(cellPoint(0, 5));
    EXPECT_EQ(storedSteps(0), std::vector<int> { 20 });
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray { "Edit FX steps" });
}

TEST_F(FXSequencerViewTest, CommandClickRepeatsTheStepInEveryLoopBar)
{
    setLoop(1, 3);
    state.setSelectedBar(2);
    view->reload();
    // Column 5 of bar 2 is step 37; the copies in bars 1 and 3 are 21 and 53. In bar 4, past the
    // loop, the same click sets only its own step, 4 x 16 + 6 = 70.
    click(cellPoint(2, 5), commandClick);
    EXPECT_EQ(storedSteps(2), (std::vector<int> { 21, 37, 53 }));

    state.setSelectedBar(4);
    view->reload();
    click(cellPoint(3, 6), commandClick);
    EXPECT_EQ(storedSteps(3), std::vector<int> { 70 }) << "outside the loop range";
}

TEST_F(FXSequencerViewTest, TheFXPresetEditorsPresetIsWhatAClickWrites)
{
    view->selectRowPreset(2, 3);
    EXPECT_EQ(view->currentRow, 2);
    EXPECT_TRUE(calls.isEmpty()) << "the editor is not told its own choice back";
    click(cellPoint(2, 0));
    EXPECT_EQ(stored(2), "4");
    // Preset 9 is out of range, so the row keeps preset 3, which was stored as digit 4. Row 4 and
    // row -1 are ignored too and leave the focus on row 2.
    view->selectRowPreset(2, 9);
    EXPECT_EQ(view->rowPreset[2], 3);
    view->selectRowPreset(4, 1);
    view->focusRow(-1);
    EXPECT_EQ(view->currentRow, 2);
}

TEST_F(FXSequencerViewTest, ARenderedPadTakesNoStepEdits)
{
    juce::TemporaryFile rendered(".wav");
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
    state.renderedBeatFiles[kSequencerPad] = rendered.getFile().getFullPathName();
    view->reload();
    click(cellPoint(0, 0));
    EXPECT_FALSE(view->isDragging);
    EXPECT_EQ(view->fxRows[0][0], 0);

    state.renderedBeatFiles[kSequencerPad].clear();
    view->reload();
    press(cellPoint(0, 0));
    // The pad becomes rendered between press and release with no reload, so the view accepted the
    // press on older knowledge. Only a second check at the release keeps the step out of the
    // project.
    state.renderedBeatFiles[kSequencerPad] = rendered.getFile().getFullPathName();
    release(cellPoint(0, 0));
    EXPECT_EQ(stored(0), "") << "the release checks the pad again";
    EXPECT_EQ(view->fxRows[0][0], 0) << "and the refused edit leaves the screen";
    EXPECT_FALSE(state.undoManager.canUndo());
}

TEST_F(FXSequencerViewTest, AReloadDuringADragDropsIt)
{
    press(cellPoint(0, 1));
    drag(cellPoint(0, 3));
    // This change makes the view reload in the middle of the drag. The working rows are replaced
    // and the gesture ends, so the release that follows has nothing to write.
    state.notifyHeldChanged();
    release(cellPoint(0, 3));
    EXPECT_EQ(stored(0), "");
    EXPECT_EQ(view->fxRows[0][1], 0);

    press(cellPoint(0, 1));
    BeatFXRows other {};
    other[0][9] = 2;
    // A change to the pad being edited does not end the gesture. The release then writes only the
    // steps the gesture changed on top of the current text, so step 1 and the foreign step 9 both
    // survive: 0100000002.
    state.writeBeatFXLanes(kSequencerPad, {}, other, "elsewhere", true);
    EXPECT_TRUE(view->isDragging) << "the pad's own change waits for the gesture";
    release(cellPoint(0, 1));
    EXPECT_EQ(stored(0), "0100000002");
}

TEST_F(FXSequencerViewTest, RowNamesFocusFirstThenSelect)
{
    click(headerPoint(2, 50.0f));
    EXPECT_EQ(calls, juce::StringArray { "focus 2 0" }) << "the first click only focuses";
    EXPECT_EQ(view->currentRow, 2);

    click(headerPoint(2, 50.0f));
    EXPECT_EQ(view->selectedRowIndices(), std::vector<int> { 2 });
    // Index 2 and not 1, because the second click logs another entry before it reports the
    // selection.
    EXPECT_EQ(calls[2], "changed");

    view->selectionMode = true;
    click(headerPoint(2, 50.0f));
    EXPECT_TRUE(view->selectedRowIndices().empty());
    EXPECT_EQ(calls.strings.getLast(), "cleared");

    // A plain click sets the anchor to row 0, and the shift click extends from it without moving
    // it. The command click takes row 1 out of the selection but still makes it the anchor, which
    // is why the later shift click on row 3 gives 1 to 3.
    click(headerPoint(0, 50.0f));
    click(headerPoint(2, 50.0f), shiftClick);
    EXPECT_EQ(view->selectedRowIndices(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(view->selectionAnchor, 0);
    click(headerPoint(1, 50.0f), commandClick);
    EXPECT_EQ(view->selectedRowIndices(), (std::vector<int> { 0, 2 }));
    EXPECT_EQ(view->selectionAnchor, 1);

    view->selectionMode = false;
    calls.clear();
    click(headerPoint(3, 50.0f), shiftClick);
    EXPECT_EQ(view->selectedRowIndices(), (std::vector<int> { 1, 2, 3 })) << "a range from the anchor";
}

TEST_F(FXSequencerViewTest, DotHoldAndTooltips)
{
    click(headerPoint(1, 8.0f));
    FXRackSettings rack;
    state.readFXRack(rack);
    EXPECT_FALSE(rack.rowOn[1]);
    EXPECT_FALSE(view->rack.rowOn[1]) << "the rack change reloads the view";
    click(headerPoint(1, 8.0f));
    // This undoes both switches and leaves the history empty, so the canUndo check further down
    // speaks for the hold clicks alone.
    EXPECT_EQ(test::undoAllNames(state.undoManager), (juce::StringArray { "FX row on", "FX row off" }));

    view->mouseMove(test::mouseEventAt(*view, headerPoint(3, 90.0f)));
    EXPECT_EQ(view->getTooltip(), helpText("fx.hold"));
    EXPECT_EQ(view->hoveredHoldRow, 3);
    click(headerPoint(3, 90.0f));
    // Held rows are stored as a bit mask, so row 3 is 1 << 3 = 8. When the last row is let go the
    // property is removed, not set to 0.
    EXPECT_EQ((int) state.getProjectState().getProperty(keys::HeldFXRows), 8);
    EXPECT_TRUE(view->heldRows[3]);
    view->mouseMove(test::mouseEventAt(*view, headerPoint(3, 90.0f)));
    EXPECT_EQ(view->getTooltip(), helpText("fx.hold.on"));
    click(headerPoint(3, 90.0f));
    EXPECT_FALSE(state.getProjectState().hasProperty(keys::HeldFXRows));
    EXPECT_FALSE(state.undoManager.canUndo()) << "holding is not an edit";

    struct Case
    {
        juce::Point<float> at;
        const char* key;
    };
    const Case cases[] = { { headerPoint(0, 8.0f), "fx.dot" },
                           { headerPoint(0, 110.0f), "fx.pick" },
                           { headerPoint(0, 40.0f), "fx.name" },
                           { cellPoint(0, 3), nullptr } };
    for (const auto& c : cases)
    {
        view->mouseMove(test::mouseEventAt(*view, c.at));
        EXPECT_EQ(view->getTooltip(), c.key != nullptr ? helpText(c.key) : juce::String()) << c.at.toString();
    }
    view->mouseMove(test::mouseEventAt(*view, headerPoint(0, 90.0f)));
    EXPECT_EQ(view->hoveredHoldRow, 0);
    view->mouseExit(test::mouseEventAt(*view, { -5.0f, -5.0f }));
    EXPECT_EQ(view->hoveredHoldRow, -1);
    EXPECT_EQ(view->getTooltip(), "");
}

TEST_F(FXSequencerViewTest, EffectMenuFromThePickAreaAndAPopUpClick)
{
    // The presenter keeps each menu and its callback instead of showing it, so a test can answer
    // menus late and in an order of its choice.
    test::HoldingPresenter presenter;
    ScopedMenuPresenter scoped(presenter);
    click(headerPoint(1, 110.0f));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].entries[0].text, "Row 2 effect");
    EXPECT_EQ(view->currentRow, 1);

    click(headerPoint(3, 40.0f), rightClick);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1].entries[0].text, "Row 4 effect");

    // Both menus were built while Mouth was free. The first answer gives it to row 2, so the
    // second must be refused by a check made when the choice arrives, not when the menu was
    // opened. Only one undo step results.
    presenter.callbacks[0](kFXMouth + 1);
    presenter.callbacks[1](kFXMouth + 1); // taken meanwhile by row 2
    FXRackSettings rack;
    state.readFXRack(rack);
    EXPECT_EQ(rack.rowEffect, (std::array<int32_t, 4> { kFXRepeat, kFXMouth, kFXBitrot, kFXTapeStop }));
    EXPECT_EQ(view->rack.rowEffect[1], kFXMouth);
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray { "Change FX row effect" });

    click(headerPoint(0, 110.0f));
    view.reset();
    presenter.callbacks[2](kFXVolume + 1);
    state.readFXRack(rack);
    EXPECT_NE(rack.rowEffect[0], kFXVolume) << "the menu's view is gone";
}

TEST_F(FXSequencerViewTest, SelectionModePicksRowsAndAStepRange)
{
    view->selectionMode = true;
    state.setSelectedBar(2);
    view->reload();
    press(cellPoint(1, 3));
    drag(cellPoint(2, 6));
    drag({ 10.0f, 500.0f });
    release(cellPoint(2, 6));
    // The callback gets columns, not pad steps, and the end may lie before the start. The drag to
    // x 10, y 500 is clamped to column 0 and the last row, and the release adds no report and
    // leaves the rows selected.
    EXPECT_EQ(calls, (juce::StringArray { "range 3 3", "range 3 6", "range 3 0" }));
    EXPECT_EQ(view->selectedRowIndices(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(view->rangeRow, -1);
    EXPECT_EQ(stored(1), "") << "selection clicks edit nothing";

    calls.clear();
    click(cellPoint(1, 4), rightClick); // step 36, inside 32..39
    click(cellPoint(1, 9), rightClick); // step 41, outside
    click(cellPoint(0, 4), rightClick); // row 0 not selected
    EXPECT_EQ(calls, juce::StringArray { "menu" });

    calls.clear();
    // In selection mode a pop-up click on an unselected row's name first selects that row alone
    // and then asks for the selection menu, where the effect menu would open outside this mode.
    click(headerPoint(0, 50.0f), rightClick);
    EXPECT_EQ(view->selectedRowIndices(), std::vector<int> { 0 });
    EXPECT_EQ(calls, (juce::StringArray { "focus 0 0", "menu" }));
}

TEST_F(FXSequencerViewTest, RowsPaintAtTheirAlpha)
{
    BeatFXRows rows {};
    rows[0][1] = 1;
    rows[1][1] = 1;
    state.writeBeatFXLanes(kSequencerPad, {}, rows, "fill", true);
    FXSequencerView::setRowOn(state, 1, false);

    // Both probed cells hold digit 1 and are expected in the same colour although they lie in
    // different rows; only the alpha differs.
    const auto expected = [](int column, float alpha) {
        const auto background = column % 4 == 0 ? theme::Palette::laneGrid : theme::Palette::surface;
        return background.overlaidWith(theme::Palette::fxRowColours[0].withAlpha(alpha));
    };
    const auto probe = [&](int row) {
        const auto cell = view->layout().cell(row, 1);
        auto image = test::paintImage(456, 226, [&](juce::Graphics& g) { view->paint(g); });
        return image.getPixelAt((int) cell.getX() + 2, (int) cell.getY() + 4);
    };
    EXPECT_LE(test::colourDistance(probe(0), expected(1, 1.0f)), 6);
    EXPECT_LE(test::colourDistance(probe(1), expected(1, 0.35f)), 6);

    juce::TemporaryFile rendered(".wav");
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
    state.renderedBeatFiles[kSequencerPad] = rendered.getFile().getFullPathName();
    view->reload();
    EXPECT_LE(test::colourDistance(probe(0), expected(1, 0.4f)), 6);
    // The two dimmings multiply: a switched-off row on a rendered pad gets 0.35 x 0.4 = 0.14.
    EXPECT_LE(test::colourDistance(probe(1), expected(1, 0.14f)), 6);
}

TEST_F(FXSequencerViewTest, OutOfRangeInputIsHarmless)
{
    press({ 200.0f, -3.0f });
    press({ 200.0f, 2000.0f });
    view->mouseMove(test::mouseEventAt(*view, { 200.0f, 2000.0f }));
    EXPECT_EQ(view->getTooltip(), "");

    view->reload(kSequencerPad, 9); // a bar past the pad
    click(cellPoint(0, 0));
    view->reload(-1, 0);
    click(cellPoint(0, 0));
    view->reload(99, 0);
    click(cellPoint(0, 0));
    EXPECT_FALSE(state.undoManager.canUndo());

    // A stale rangeRow beyond the last row and a negative start must not reach the row arrays. The
    // range is limited to the four existing rows.
    view->rangeRow = 7;
    view->selectRowRange(-4, 3);
    EXPECT_EQ(view->selectedRowIndices(), (std::vector<int> { 0, 1, 2, 3 }));

    // A new JUCE component is 0 x 0, so row and cell sizes have no room to work with. Painting
    // must still return, and a press must not start a drag.
    FXSequencerView empty(state); // never given a size
    empty.reload();
    test::paintImage(10, 10, [&](juce::Graphics& g) { empty.paint(g); });
    empty.mouseDown(test::mouseEventAt(empty, { 5.0f, 5.0f }));
    empty.mouseUp(test::mouseEventAt(empty, { 5.0f, 5.0f }));
    EXPECT_FALSE(empty.isDragging);
    EXPECT_FALSE(state.undoManager.canUndo());
}
} // namespace quillon
