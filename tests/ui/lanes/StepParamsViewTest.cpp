/*
 * Exercises the step parameter view: its layout arithmetic, the values its lanes draw, and the
 * edits, undo entries, selection callbacks and pixels that mouse gestures produce. The layout
 * tests need no host, while the fixture tests send synthetic clicks to a headless view and then
 * read the beat slot of pad 3, track 4. A gesture runs press, drag, release, and its edits are
 * judged by the slot contents and by the names on the undo stack. Code that changes a slot
 * directly has to call reload before the view can show it.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/ImageProbes.h"
#include "support/MouseEvents.h"
#include "support/UndoNames.h"
#include "support/ViewClicks.h"
#include "ui/beateditor/BeatEditorContainerView.h"
#include "ui/lanes/LaneColumns.h"
#include "ui/lanes/StepParamsView.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
constexpr int kParamsPad = 3;
constexpr int kTrack = 4;
// A bar holds 16 steps, so bar 2 starts at step 32 and column c of the view is step 32 + c in the
// tests below. Changing this constant breaks the literal step numbers.
constexpr int kBar = 2;

using ParamLane = stepedit::ParameterLane;

const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
const juce::ModifierKeys shiftLeftButton { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier };
// In JUCE commandModifier is the Command key on macOS and Ctrl on the other platforms.
const juce::ModifierKeys commandLeftButton { juce::ModifierKeys::leftButtonModifier
                                             | juce::ModifierKeys::commandModifier };
const juce::ModifierKeys altLeftButton { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier };

// Members are built top to bottom and destroyed in reverse, so the host outlives the view that was
// constructed from its processor and state. Keep that order when adding members.
struct StepParamsViewTest : ::testing::Test
{
    test::HeadlessHost host { 44100.0, 256 };
    QuillonAudioProcessor& processor = host.processor();
    ProjectStateService& state = *processor.projectState;
    std::unique_ptr<StepParamsView> view;
    // Log of the selection callbacks in the order they fire; tests compare the whole list, so an
    // extra or repeated call fails too.
    juce::StringArray calls;

    void SetUp() override
    {
        state.setSelectedBeat(kParamsPad);
        state.setSelectedBar(kBar);
        processor.selectedInstrument = kTrack;
        // Columns 0..4 of bar 2: plain hits, one late, one ratchet (with a stray offset), column 3 empty.
        state.getBeatSlot(kParamsPad).tracks[kTrack] = { test::hit(32, 80), test::hit(33, 60, 12),
                                                         test::hit(34, 90, 5, true, 3), test::hit(36, 100) };
        // The slot is edited in memory first and then written to the state. The undo history is
        // cleared after that write, so a test finds only the entries of its own gestures.
        state.writeBeatsToState();
        state.undoManager.clearUndoHistory();
        view = std::make_unique<StepParamsView>(processor, state);
        view->setSize(456, 226);
        view->selection.onSelectionChanged = [this] { calls.add("changed"); };
        view->selection.onSelectionCleared = [this] { calls.add("cleared"); };
        view->selection.onSelectionMenuRequested = [this] { calls.add("menu"); };
        view->selection.onStepRangeDragged = [this](int a, int b) {
            calls.add("range " + juce::String(a) + " " + juce::String(b));
        };
        // With this fixed range a right click in column 2 (step 34) falls inside the selection and
        // one in column 6 (step 38) falls outside.
        view->selection.getSelectedStepRange = [] { return std::make_pair(33, 36); };
        // Comes last, once the selected pad, bar, instrument and hits are all in place for the
        // view to pick up.
        view->reload();
    }

    // A point of a lane's column at height p (1 top, 0 bottom).
    juce::Point<float> lanePoint(int lane, int column, float p) const
    {
        const auto l = view->layout();
        // The height is not clamped, so p may lie outside 0..1 to aim beyond a lane. For lane 0, p
        // = -0.3 gives 32 + 1.3 * 58 = 107.4, which is already in lane 1's band.
        return { l.laneCell(lane, column).getCentreX(), l.laneTop(lane) + (1.0f - p) * l.laneHeight() };
    }
    // x = 40 lies in the name area left of the columns; the height comes from the lane's cell.
    juce::Point<float> namePoint(int lane) const { return { 40.0f, view->layout().laneCell(lane, 0).getCentreY() }; }
    juce::Point<float> stepPoint(int column) const { return view->layout().stepCell(column).getCentre(); }

    void press(juce::Point<float> at, juce::ModifierKeys mods = leftButton)
    {
        test::ViewClicks { *view }.press(at, mods);
    }
    void drag(juce::Point<float> at, juce::ModifierKeys mods = leftButton)
    {
        test::ViewClicks { *view }.drag(at, mods);
    }
    void release(juce::Point<float> at, juce::ModifierKeys mods = leftButton)
    {
        test::ViewClicks { *view }.release(at, mods);
    }
    void click(juce::Point<float> at, juce::ModifierKeys mods = leftButton)
    {
        test::ViewClicks { *view }.click(at, mods);
    }

    // Finds the hit in the slot itself, not in the view's cells, so it shows what an edit stored.
    // The pointer goes into the track's vector and is good only until that vector changes, so look
    // it up again after each gesture.
    const BeatEventV3* eventAt(int step) const
    {
        for (const auto& e : state.getBeatSlot(kParamsPad).tracks[kTrack])
            if (e.step == step)
                return &e;
        return nullptr;
    }
    // An absent hit reads as -1, which no stored velocity in these tests equals, so a missing hit
    // cannot pass for a quiet one.
    int velocityAt(int step) const { return eventAt(step) != nullptr ? eventAt(step)->velocity : -1; }
};
} // namespace

TEST(StepParamsLayout, LanesColumnsAndHeights)
{
    const StepParamsLayout l { 456.0f, 226.0f };
    // Lanes are 58 px high and 66 px apart, which leaves gaps of 8 px: 32 + 66 = 98 and 98 + 66 =
    // 164.
    EXPECT_FLOAT_EQ(l.laneHeight(), 58.0f);
    EXPECT_FLOAT_EQ(l.laneTop(0), 32.0f);
    EXPECT_FLOAT_EQ(l.laneTop(1), 98.0f);
    EXPECT_FLOAT_EQ(l.laneTop(2), 164.0f);
    EXPECT_FLOAT_EQ(l.laneCell(1, 0).getWidth(), 17.6875f);
    EXPECT_EQ(l.columnAt(131.0f + 17.6875f + 2.9f), 0) << "3 px of slack";

    struct Case
    {
        float y;
        int lane;
        int nearest;
    };
    // Each lane also owns 4 px above and below itself, with the upper edge included and the lower
    // one excluded. Lane 0 spans 32..90, so its band is 28 up to 94, and y = 94 already belongs to
    // lane 1. Outside the bands laneAt gives -1 while nearestLane falls back to the closest lane.
    const Case cases[] = { { 27.9f, -1, 0 }, { 28.0f, 0, 0 },  { 93.9f, 0, 0 },  { 94.0f, 1, 1 },
                           { 160.0f, 2, 2 }, { 225.9f, 2, 2 }, { 226.0f, -1, 2 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ(l.laneAt(c.y), c.lane) << c.y;
        EXPECT_EQ(l.nearestLane(c.y), c.nearest) << c.y;
    }
    EXPECT_EQ((StepParamsLayout { 0.0f, 226.0f }.laneAt(40.0f)), -1) << "a view without width has no lanes";
    // Height is 1 at the lane's top and 0 at its bottom, clamped beyond both: y = 61 is 29 of 58
    // px down, hence 0.5.
    EXPECT_DOUBLE_EQ(l.heightInLane(0, 10.0f), 1.0);
    EXPECT_DOUBLE_EQ(l.heightInLane(0, 32.0f + 29.0f), 0.5);
    EXPECT_DOUBLE_EQ(l.heightInLane(0, 200.0f), 0.0);
}

TEST(StepParamsLayout, DrawValuesPerLane)
{
    // The arguments are step, velocity and offset, then the ratchet flag and its repeat count.
    const auto plain = test::hit(0, 64, 7);
    const auto ratchet = test::hit(0, 64, 0, true, 3);
    struct Case
    {
        const char* name;
        ParamLane lane;
        BeatEventV3 hit;
        double height;
        bool reset;
        // An empty optional means the gesture has no value to write for this hit, which differs
        // from writing 0.
        std::optional<int> value;
    };
    // A reset ignores the height and gives the lane's default: velocity 100, timing 0, ratchet 1.
    // The ratchet rows agree with 1 + round(3 * height): 0.16 gives 1 + round(0.48) = 1, 0.4 gives
    // 1 + round(1.2) = 2 and 0.84 gives 1 + round(2.52) = 4.
    const Case cases[] = {
        { "velocity at the top", ParamLane::velocity, plain, 1.0, false, 127 },
        { "velocity at the bottom is never 0", ParamLane::velocity, plain, 0.0, false, 1 },
        { "velocity reset", ParamLane::velocity, plain, 0.2, true, 100 },
        { "timing half way", ParamLane::timing, plain, 0.5, false, 10 },
        { "timing reset", ParamLane::timing, plain, 0.9, true, 0 },
        { "a ratchet's timing is fixed", ParamLane::timing, ratchet, 0.5, false, std::nullopt },
        { "a ratchet's timing is not reset", ParamLane::timing, ratchet, 0.5, true, std::nullopt },
        { "ratchet bottom sixth", ParamLane::ratchet, plain, 0.16, false, 1 },
        { "ratchet top sixth", ParamLane::ratchet, plain, 0.84, false, 4 },
        { "ratchet middle", ParamLane::ratchet, plain, 0.4, false, 2 },
        { "ratchet reset", ParamLane::ratchet, ratchet, 0.9, true, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(laneDrawValue(c.lane, c.hit, c.height, c.reset), c.value) << c.name;
    // A hit that is no ratchet counts as one repeat, and a stored count of 9 is held to the lane's
    // maximum of 4.
    EXPECT_EQ(laneCurrentValue(ParamLane::ratchet, plain), 1);
    EXPECT_EQ(laneCurrentValue(ParamLane::ratchet, test::hit(0, 64, 0, true, 9)), 4);
}

TEST_F(StepParamsViewTest, ReloadPlacesTheShownBarsHitsByColumn)
{
    EXPECT_EQ(view->beat, kParamsPad);
    EXPECT_EQ(view->bar, kBar);
    EXPECT_EQ(view->track, kTrack);
    EXPECT_EQ(view->cells[1].offset, 12);
    // Velocity 0 marks a column without a hit; drawing never goes below 1, so the two stay
    // distinct.
    EXPECT_EQ(view->cells[3].velocity, 0) << "an empty column";
    EXPECT_EQ(view->cells[3].ratchetCount, 2);
    EXPECT_EQ(view->cells[4].velocity, 100);

    processor.selectedInstrument = 40;
    view->reload();
    EXPECT_EQ(view->track, kNumTracks - 1) << "the selected instrument is clamped";
}

TEST_F(StepParamsViewTest, DrawingVelocityIsOneUndoStep)
{
    press(lanePoint(0, 0, 1.0f));
    EXPECT_EQ(velocityAt(32), 127);
    // This point is inside lane 1's band, yet velocity is still written: the lane is fixed by the
    // press, and the height is clamped to 0, giving velocity 1.
    drag(lanePoint(0, 1, -0.3f)); // below the lane
    drag(lanePoint(0, 3, 0.5f)); // an empty column
    drag({ lanePoint(0, 4, 0.0f).x, 2.0f }); // above the lane, over the step row
    // The release is at the bottom of the lane but step 36 must keep 127, so letting go writes no
    // value of its own.
    release(lanePoint(0, 4, 0.0f));
    EXPECT_EQ(velocityAt(33), 1);
    EXPECT_EQ(eventAt(35), nullptr) << "drawing adds no hits";
    EXPECT_EQ(velocityAt(36), 127);
    // The helper undoes everything while collecting the names, so the check for the old velocity
    // 80 has to follow it.
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray { "Draw velocity" });
    EXPECT_EQ(velocityAt(32), 80);
}

TEST_F(StepParamsViewTest, ResetGesturesPutValuesBack)
{
    // The right button resets in the same way as Alt with the left button below; the heights 0.7
    // and 0.2 play no part.
    press(lanePoint(0, 0, 0.7f), rightButton);
    drag(lanePoint(0, 1, 0.2f), rightButton);
    release(lanePoint(0, 1, 0.2f), rightButton);
    EXPECT_EQ(velocityAt(32), 100);
    EXPECT_EQ(velocityAt(33), 100);

    press(lanePoint(1, 1, 0.7f), altLeftButton);
    drag(lanePoint(1, 2, 0.7f), altLeftButton);
    release(lanePoint(1, 2, 0.7f), altLeftButton);
    EXPECT_EQ(eventAt(33)->offset, 0);
    EXPECT_EQ(eventAt(34)->offset, 5) << "a ratchet keeps its timing";
    // Names come back newest first, so the timing gesture precedes the velocity gesture made
    // before it.
    EXPECT_EQ(test::undoAllNames(state.undoManager), (juce::StringArray { "Reset timing", "Reset velocity" }));
}

TEST_F(StepParamsViewTest, RatchetLaneSetsAndRemovesRepeats)
{
    // Height 0.95 gives 1 + round(2.85) = 4 repeats, and it turns the plain hit at step 33 into a
    // ratchet, dropping its offset of 12.
    press(lanePoint(2, 1, 0.95f));
    // Height 0.05 gives one repeat, which clears the ratchet flag and leaves a plain hit.
    drag(lanePoint(2, 2, 0.05f));
    release(lanePoint(2, 2, 0.05f));
    ASSERT_NE(eventAt(33), nullptr);
    EXPECT_TRUE(eventAt(33)->ratchet);
    EXPECT_EQ(eventAt(33)->ratchetCount, 4);
    EXPECT_EQ(eventAt(33)->offset, 0) << "a new ratchet starts on the grid";
    EXPECT_FALSE(eventAt(34)->ratchet);
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray { "Draw ratchets" });
}

TEST_F(StepParamsViewTest, CommandWritesEveryLoopBarEvenForAnEqualValue)
{
    auto beat = state.getBeat(kParamsPad);
    // The loop covers bars 1 to 3 with both ends included. Column 4 is then step 20 in bar 1, 36
    // in bar 2 and 52 in bar 3, while step 68 is in bar 4.
    beat.setProperty(keys::StartBeatKey, 1, nullptr);
    beat.setProperty(keys::EndBeatKey, 3, nullptr);
    auto& events = state.getBeatSlot(kParamsPad).tracks[kTrack];
    // Inserting at the front and appending at the back keeps the track's hits in ascending step
    // order.
    events.insert(events.begin(), test::hit(20, 30));
    events.push_back(test::hit(52, 40));
    events.push_back(test::hit(68, 50)); // bar 4, outside the loop
    state.writeBeatsToState();
    state.undoManager.clearUndoHistory();
    view->reload();

    click(lanePoint(0, 4, 0.5f), altLeftButton); // step 36 already has 100
    EXPECT_FALSE(state.undoManager.canUndo()) << "an equal value without Command writes nothing";
    // The shown bar already holds 100, but the other loop bars hold 30 and 40, so equality in the
    // shown bar must not stop a Command edit.
    click(lanePoint(0, 4, 0.5f), altLeftButton.withFlags(juce::ModifierKeys::commandModifier));
    EXPECT_EQ(velocityAt(20), 100);
    EXPECT_EQ(velocityAt(52), 100);
    EXPECT_EQ(velocityAt(68), 50);
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray { "Reset velocity" });
}

TEST_F(StepParamsViewTest, StepRowTogglesAndPaintsHits)
{
    click(stepPoint(3));
    ASSERT_NE(eventAt(35), nullptr);
    EXPECT_EQ(eventAt(35)->velocity, 100);
    // Column 5 is empty and serves as the anchor. Dragging to column 8 and back past the anchor
    // must leave step 38 empty, although the pointer crossed it on the way, and must clear the
    // existing hit at step 32.
    press(stepPoint(5));
    drag(stepPoint(8));
    drag({ 20.0f, stepPoint(8).y }); // left of the steps: back to column 0
    release({ 20.0f, stepPoint(8).y });
    EXPECT_EQ(eventAt(32), nullptr) << "dragging left clears";
    EXPECT_EQ(eventAt(38), nullptr);
    click(stepPoint(6), rightButton);
    // The whole paint gesture, out and back, is a single entry above the earlier click.
    EXPECT_EQ(test::undoAllNames(state.undoManager), (juce::StringArray { "Draw steps", "Toggle step" }))
        << "a pop-up click toggles nothing";
}

TEST_F(StepParamsViewTest, ARenderedPadIsDrawnFaintlyAndTakesNoEdits)
{
    juce::TemporaryFile rendered(".wav");
    // The text is no playable audio; the pad counts as rendered here with just an existing file at
    // the stored path.
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
    state.renderedBeatFiles[kParamsPad] = rendered.getFile().getFullPathName();
    view->reload();
    EXPECT_TRUE(view->renderedPad);
    click(lanePoint(0, 0, 1.0f));
    click(stepPoint(3));
    // Neither kind of gesture may have begun: no lane drawing is active and the step drag has no
    // anchor, which -1 denotes.
    EXPECT_FALSE(view->drawing);
    EXPECT_EQ(view->stepDrag.anchorStep, -1);
    EXPECT_EQ(velocityAt(32), 80);
    EXPECT_EQ(eventAt(35), nullptr);

    // Velocity 127 fills its whole lane cell, at 0x66 of its alpha.
    state.getBeatSlot(kParamsPad).tracks[kTrack][3].velocity = 127;
    // The velocity was set straight in the slot, so the view's cells must be refreshed before
    // painting. Index 3 is the hit at step 36, column 4, because the ignored clicks added none.
    view->reload();
    const auto at = lanePoint(0, 4, 0.5f);
    auto image = test::paintImage(456, 226, [&](juce::Graphics& g) { view->paint(g); });
    // 0x66 is 102 of 255, so the expected pixel is the accent at 40 percent over the raised
    // surface.
    const auto faint =
        theme::Palette::surfaceRaised.overlaidWith(theme::Palette::laneAccent.withAlpha((juce::uint8) 0x66));
    EXPECT_LE(test::colourDistance(image.getPixelAt((int) at.x, (int) at.y), faint), 6);
}

TEST_F(StepParamsViewTest, ALateHitIsDrawnShiftedOverAGhost)
{
    const auto cell = view->layout().stepCell(1);
    // Step 33 has velocity 60, so its colour lies 60/127, about 47 percent, of the way from the
    // muted to the bright accent.
    const auto hitColour =
        theme::Palette::laneAccentMuted.interpolatedWith(theme::Palette::laneAccentBright, 60.0f / 127.0f);
    // The ghost at the grid place is 40 percent of the hit's own colour mixed into the surface, so
    // it follows the velocity too.
    const auto ghost = theme::Palette::surface.interpolatedWith(hitColour, 0.4f);
    auto image = test::paintImage(456, 226, [&](juce::Graphics& g) { view->paint(g); });
    EXPECT_LE(test::colourDistance(image.getPixelAt((int) cell.getX() + 4, 14), ghost), 6) << "the grid place";
    EXPECT_LE(test::colourDistance(image.getPixelAt((int) cell.getCentreX() + 4, 14), hitColour), 6)
        << "half a cell on";
    // An offset of 12 moves the hit half a cell right, which would spill into the gap; zero alpha
    // shows that nothing was painted there.
    EXPECT_EQ(image.getPixelAt((int) cell.getRight() + 1, 14).getAlpha(), 0) << "clipped at the cell's edge";
}

TEST_F(StepParamsViewTest, SelectionModePicksLanesAndARange)
{
    view->selectionMode = true;
    // The press anchors both lane and column. Dragging to lane 2 widens the lane selection, and
    // returning above the lanes narrows it to lane 0 again.
    press(lanePoint(0, 2, 0.5f));
    drag(lanePoint(2, 5, 0.5f));
    drag({ 10.0f, 5.0f }); // above the lanes, left of the steps
    release({ 10.0f, 5.0f });
    // The callback gets columns, not step numbers, with the anchor first, so a leftward drag
    // reports 2 0 unsorted. The release adds no call.
    EXPECT_EQ(calls, (juce::StringArray { "range 2 2", "range 2 5", "range 2 0" }));
    EXPECT_EQ(view->selectedLaneIndices(), std::vector<int> { 0 });
    EXPECT_FALSE(state.undoManager.canUndo());

    calls.clear();
    click(lanePoint(0, 2, 0.5f), rightButton); // step 34, inside 33..35
    click(lanePoint(0, 6, 0.5f), rightButton); // outside
    click(lanePoint(1, 2, 0.5f), rightButton); // lane not selected
    click(stepPoint(2)); // the step row is idle in selection mode
    EXPECT_EQ(calls, juce::StringArray { "menu" });
    EXPECT_EQ(eventAt(34)->velocity, 90);

    calls.clear();
    // A right click on the name of an unselected lane first selects that lane alone and then asks
    // for the menu, so the menu acts on the new selection.
    click(namePoint(2), rightButton);
    EXPECT_EQ(view->selectedLaneIndices(), std::vector<int> { 2 });
    EXPECT_EQ(calls, (juce::StringArray { "changed", "menu" }));
}

TEST_F(StepParamsViewTest, LaneNamesSwitchTheEditorsSelectionMode)
{
    BeatEditorContainerView editor(processor, state, nullptr);
    editor.setSize(538, 344);
    editor.selectTab(BeatEditorTab::param);
    // This is the editor's own view, with the editor's wiring between selection and mode button;
    // the fixture's view and its call log take no part.
    auto& lanes = editor.stepParamsView;
    const auto name = [&](int lane, juce::ModifierKeys mods) {
        const juce::Point<float> at { 40.0f, lanes.layout().laneCell(lane, 0).getCentreY() };
        lanes.mouseDown(test::mouseEventAt(lanes, at, mods));
        lanes.mouseUp(test::mouseEventAt(lanes, at, mods));
    };

    name(1, leftButton);
    EXPECT_TRUE(editor.regionModeButton.getToggleState());
    EXPECT_EQ(lanes.selectedLaneIndices(), std::vector<int> { 1 });
    name(2, shiftLeftButton);
    EXPECT_EQ(lanes.selectedLaneIndices(), (std::vector<int> { 1, 2 })) << "the first click is the range's anchor";
    name(0, commandLeftButton);
    EXPECT_EQ(lanes.selectedLaneIndices(), (std::vector<int> { 0, 1, 2 }));
    name(0, leftButton);
    // The first plain click reduces the three lanes to lane 0, and the second releases it. A
    // single click would leave the mode on.
    name(0, leftButton);
    EXPECT_TRUE(lanes.selectedLaneIndices().empty());
    EXPECT_FALSE(editor.regionModeButton.getToggleState()) << "the last lane released ends the mode";
}

TEST_F(StepParamsViewTest, AReloadOfAnotherPadDropsTheGesture)
{
    press(lanePoint(0, 0, 1.0f));
    state.setSelectedBeat(5);
    view->reload();
    // Had the gesture survived the reload, this drag to the bottom would have written velocity 1
    // somewhere.
    drag(lanePoint(0, 0, 0.0f));
    release(lanePoint(0, 0, 0.0f));
    EXPECT_EQ(velocityAt(32), 127) << "the press landed before the pad changed";
    // This also empties the undo stack, which the final canUndo check relies on.
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray { "Draw velocity" });

    view->reload(kParamsPad, 9, kTrack); // a bar past the pad shows nothing
    for (const auto& cell : view->cells)
        EXPECT_EQ(cell.velocity, 0);
    // Negative pad and track numbers must be accepted, and clicks in both the lanes and the step
    // row must then edit nothing.
    view->reload(-1, 0, -3);
    click(lanePoint(0, 0, 1.0f));
    click(stepPoint(0));
    EXPECT_FALSE(state.undoManager.canUndo());
}
} // namespace quillon
