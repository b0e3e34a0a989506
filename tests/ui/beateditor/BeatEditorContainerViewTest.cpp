/*
 * Drives a real beat editor view against a headless processor, without waiting for its timer. A
 * test writes loop bounds into the project state and a playing position into the player's atomics,
 * then calls timerCallback, which marks the playing step, moves the shown bar and refreshes the
 * lanes. Mouse events go straight to the rows, lanes and marquee, while button clicks are posted
 * and need the message loop to run. Results are read back from the project state, the view's
 * children, the owner callbacks and the undo history.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/LockParameters.h"
#include "model/LockTypes.h"
#include "support/EventBuilders.h"
#include "support/GTestPrinters.h"
#include "support/HeadlessHost.h"
#include "support/HoldingPresenter.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/UndoNames.h"
#include "support/ViewClicks.h"
#include "ui/beateditor/BeatEditorContainerView.h"
#include "ui/beateditor/PitchSelectorComponent.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
namespace
{
// Records what the view reports to its owner. The two pointers lead into the view's own
// components, so they are only good while that view lives.
struct Delegate : BeatEditorContainerViewDelegate
{
    void onDidSelectTrackPitch(int track, juce::Component* anchor, PitchSelectorComponent* control) override
    {
        pitchTracks.push_back(track);
        pitchAnchor = anchor;
        pitchControl = control;
    }
    void onDidClickRandomiserButton() override { ++randomiserClicks; }
    void onDidClickWaveButton() override { ++waveClicks; }
    int randomiserClicks = 0;
    int waveClicks = 0;
    std::vector<int> pitchTracks;
    juce::Component* pitchAnchor = nullptr;
    PitchSelectorComponent* pitchControl = nullptr;
};

using test::HoldingPresenter;

// Members are destroyed in reverse order, so the view goes first, before the delegate and the
// processor it was given. The processor and state references point into host, which must therefore
// stay declared above them.
struct BeatEditorContainerViewTest : ::testing::Test
{
    test::HeadlessHost host { 44100.0, 256 };
    QuillonAudioProcessor& processor = host.processor();
    ProjectStateService& state = *processor.projectState;
    Delegate delegate;
    std::unique_ptr<BeatEditorContainerView> view;

    void SetUp() override
    {
        state.setSelectedBeat(3);
        // Absolute steps 32 and 36 are the first and fifth columns of bar 2, so this track shows
        // no hits while bar 0 is open.
        state.getBeatSlot(3).tracks[2] = test::hitsAt({ 32, 36 });
        state.writeBeatsToState();
        state.undoManager.clearUndoHistory();
        makeView();
    }

    void makeView()
    {
        // On a second call the new view is built before the assignment destroys the old one, so
        // for a moment both exist on the same state.
        view = std::make_unique<BeatEditorContainerView>(processor, state, &delegate);
        view->setSize(538, 344);
    }

    // Bars count from 0 and end is the last bar played, so 0, 1 is a two-bar loop. Passing no undo
    // manager keeps these writes out of the undo history.
    void setLoop(int pad, int start, int end)
    {
        auto beat = state.getBeat(pad);
        beat.setProperty(keys::StartBeatKey, start, nullptr);
        beat.setProperty(keys::EndBeatKey, end, nullptr);
    }

    // The player's published position: pad and step within the loop range, both 0-based.
    void playAt(int pad, int stepInLoop, float progress = 0.0f)
    {
        // Both numbers are stored plus one, the pad in the low byte and the step above it: pad 3
        // at step 0 is 4 | (1 << 8) = 260. The view takes it up at the next timerCallback.
        processor.player.playhead.store((pad + 1) | ((stepInLoop + 1) << 8));
        processor.player.loopProgress.store(progress);
        processor.isPlaying.store(true);
    }

    // Rows run from the top down with the highest track first, so track 2 of 12 is rows[9].
    SingleTrackView& rowOf(int track) { return *view->rows[(size_t) (kNumTracks - 1 - track)]; }
    std::vector<int> selected() const
    {
        std::vector<int> tracks;
        for (int t = 0; t < kNumTracks; ++t)
            if (state.isTrackSelected(t))
                tracks.push_back(t);
        return tracks;
    }
    // Collected over all rows, so one playing step comes back 12 times, once for each row that
    // marks it.
    std::vector<int> playingSteps()
    {
        std::vector<int> steps;
        for (auto& row : view->rows)
            for (auto& button : row->stepButtons)
                if (button->isPlaying)
                    steps.push_back(button->step);
        return steps;
    }
};
} // namespace

TEST_F(BeatEditorContainerViewTest, LayoutPlacesRowsTabsOverviewAndLanes)
{
    // Twelve rows share 226 px from y = 44, and each top is rounded down: row 7 lies at 44 + 7 *
    // 226 / 12 = 175.83, hence 175. The lanes checked further on fill the same 226 px.
    const int rowY[] = { 44, 62, 81, 100, 119, 138, 157, 175, 194, 213, 232, 251 };
    for (int i = 0; i < kNumTracks; ++i)
    {
        EXPECT_EQ(view->rows[(size_t) i]->getBounds(), juce::Rectangle<int>(28, rowY[i], 456, 18)) << i;
        EXPECT_EQ(view->rows[(size_t) i]->pitchButton.getBounds(), juce::Rectangle<int>(3, rowY[i], 23, 17)) << i;
        EXPECT_EQ(view->rows[(size_t) i]->track, kNumTracks - 1 - i);
    }
    EXPECT_EQ(view->rows[0]->nameButton.getButtonText(), "CABASA");
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(view->tabButtons[(size_t) k]->getBounds(), juce::Rectangle<int>(216 + 45 * k, 12, 42, 20));
    EXPECT_EQ(view->bottomPanel.getBounds(), juce::Rectangle<int>(22, 276, 470, 67));
    for (juce::Component* lane : { (juce::Component*) &view->fxView, (juce::Component*) &view->stepLocksView,
                                   (juce::Component*) &view->stepParamsView })
        EXPECT_EQ(lane->getBounds(), juce::Rectangle<int>(28, 44, 456, 226));
    EXPECT_EQ(view->followPlayheadButton.getBounds(), juce::Rectangle<int>(495, 298, 32, 32));
    EXPECT_EQ(view->fxMuteButton.getBounds(), juce::Rectangle<int>(82, 12, 32, 20));
    EXPECT_EQ(view->lockTrackNextButton.getBounds(), juce::Rectangle<int>(132, 48, 20, 20));
    EXPECT_EQ(view->exportButton.getBounds(), juce::Rectangle<int>(495, 7, 32, 32));
    EXPECT_EQ(view->randomiserButton.getBounds(), juce::Rectangle<int>(495, 48, 32, 32));
}

TEST_F(BeatEditorContainerViewTest, TabsSwitchChildrenSelectionModeAndTellTheOwnerAboutFxOnly)
{
    std::vector<bool> fxReports;
    view->onFxTabChanged = [&](bool shown) { fxReports.push_back(shown); };
    state.setTrackSelected(2, true);
    EXPECT_TRUE(view->regionModeButton.getToggleState());

    view->tabButtons[0]->triggerClick();
    // triggerClick only posts the click, so the message loop has to run before its effect can be
    // checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(view->getShownTab(), BeatEditorTab::step);
    EXPECT_TRUE(view->regionModeButton.getToggleState()) << "a re-click changes nothing but the tab states";
    EXPECT_EQ(selected(), std::vector<int>({ 2 }));

    view->selectTab(BeatEditorTab::param);
    EXPECT_FALSE(view->regionModeButton.getToggleState()) << "leaving STEP ends selection mode";
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(view->rows[0]->isVisible());
    EXPECT_FALSE(view->rows[0]->pitchButton.isVisible()) << "it goes with its row";
    EXPECT_TRUE(view->stepParamsView.isVisible());
    EXPECT_TRUE(view->lockTrackButton.isVisible());
    EXPECT_FALSE(view->motionsButton.isVisible());

    view->selectTab(BeatEditorTab::lock);
    EXPECT_TRUE(view->motionsButton.isVisible());
    EXPECT_TRUE(view->stepLocksView.isVisible());
    EXPECT_FALSE(view->stepParamsView.isVisible());
    view->selectTab(BeatEditorTab::fx);
    EXPECT_TRUE(view->isFXTabShown());
    EXPECT_TRUE(view->fxView.isVisible());
    EXPECT_TRUE(view->fxMuteButton.isVisible());
    EXPECT_FALSE(view->lockTrackButton.isVisible());
    view->selectTab(BeatEditorTab::step);
    EXPECT_TRUE(view->rows[0]->isVisible());
    EXPECT_TRUE(view->rows[0]->pitchButton.isVisible());
    EXPECT_FALSE(view->regionModeButton.getToggleState()) << "no track selected on the way back";
    // PARAM and LOCK were shown before FX without a report: the callback fires on entering FX and
    // on leaving it.
    EXPECT_EQ(fxReports, std::vector<bool>({ true, false }));
    EXPECT_FALSE(view->isFXTabShown());

    view->selectTab(BeatEditorTab::param);
    state.setTrackSelected(5, true);
    view->selectTab(BeatEditorTab::step);
    EXPECT_TRUE(view->regionModeButton.getToggleState()) << "back on STEP with a track selected";
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(view->tabButtons[(size_t) k]->getToggleState(), k == 0);
}

TEST_F(BeatEditorContainerViewTest, OwnerHearsButtonsAndFxRowsAndTheFollowFlagFollowsItsButton)
{
    std::vector<std::pair<int, int>> picked;
    view->onFxRowPicked = [&](int row, int preset) { picked.emplace_back(row, preset); };
    view->setFXRowPreset(2, 3);
    view->fxView.focusRow(2);
    EXPECT_EQ(picked, (std::vector<std::pair<int, int>> { { 2, 3 } }));
    EXPECT_EQ(view->getSelectedFXRow(), 2);
    EXPECT_EQ(view->getFXRowPreset(2), 3);

    auto& pitch = rowOf(5).pitchButton;
    view->exportButton.triggerClick();
    view->randomiserButton.triggerClick();
    view->followPlayheadButton.triggerClick();
    pitch.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(delegate.waveClicks, 1);
    EXPECT_EQ(delegate.randomiserClicks, 1);
    EXPECT_FALSE(processor.followPlayhead);
    EXPECT_EQ(delegate.pitchTracks, std::vector<int>({ 5 }));
    EXPECT_EQ(delegate.pitchAnchor, &pitch);
    EXPECT_EQ(delegate.pitchControl, &pitch);
    EXPECT_TRUE(pitch.getToggleState());

    // With a null delegate the same clicks must pass without a call to it. This view stands beside
    // the fixture's one, on the same processor and state.
    BeatEditorContainerView bare(processor, state, nullptr);
    bare.exportButton.triggerClick();
    bare.randomiserButton.triggerClick();
    bare.rows[0]->pitchButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_FALSE(bare.followPlayheadButton.getToggleState()) << "a new editor shows the flag";
    EXPECT_FALSE(bare.rows[0]->pitchButton.getToggleState()) << "no owner, no selector: the button stays off";
}

TEST_F(BeatEditorContainerViewTest, LaneRangeDragsBecomeTheStepRange)
{
    // With no range chosen the whole pad counts, 8 bars of 16 steps, the end exclusive.
    EXPECT_EQ(view->getSelectedStepRange(), std::make_pair(0, 128));
    state.setSelectedBar(2);
    int changes = 0;
    view->bottomPanel.onRegionChanged = [&] { ++changes; };
    // Columns come in either order and count within the shown bar. Bar 2 starts at step 32, so 12
    // and 3 give 32 + 3 = 35 to 32 + 12 + 1 = 45.
    view->fxView.selection.onStepRangeDragged(12, 3);
    EXPECT_EQ(view->getSelectedStepRange(), std::make_pair(35, 45));
    EXPECT_EQ(view->bottomPanel.regionBeat, 3);
    view->fxView.selection.onStepRangeDragged(3, 12);
    EXPECT_EQ(changes, 1) << "the same range reports nothing";
    // A range dragged in one lane view is shared by the others: the drag in the lock lanes is read
    // back from the param lanes, 32 + 7 = 39 up to 40.
    view->stepLocksView.selection.onStepRangeDragged(7, 7);
    EXPECT_EQ(view->stepParamsView.selection.getSelectedStepRange(), std::make_pair(39, 40));

    view->stepParamsView.selection.onSelectionChanged();
    EXPECT_TRUE(view->regionModeButton.getToggleState());
    EXPECT_EQ(view->getSelectedStepRange(), std::make_pair(0, 128)) << "a new lane selection drops the range";
    view->stepParamsView.selection.onSelectionCleared();
    EXPECT_FALSE(view->regionModeButton.getToggleState());
}

TEST_F(BeatEditorContainerViewTest, FxMuteIsOneUndoStepThatCreatesTheRackAndTheButtonFollows)
{
    // The rack is removed without an undo manager, so the removal is no undo step and the history
    // starts with the first mute.
    state.getProjectState().removeChild(state.getProjectState().getChildWithName(keys::FXRack), nullptr);
    view->fxMuteButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_TRUE((bool) state.getProjectState().getChildWithName(keys::FXRack)[keys::Muted]);
    EXPECT_TRUE(view->fxMuteButton.getToggleState());
    view->fxMuteButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_FALSE((bool) state.getProjectState().getChildWithName(keys::FXRack)[keys::Muted]);
    EXPECT_EQ(state.undoManager.getUndoDescription(), "Unmute FX");
    // The first undo takes back the unmute alone and leaves the rack muted. The second takes back
    // the mute together with the rack it created, which shows that both were one step.
    state.undoManager.undo();
    EXPECT_EQ(state.undoManager.getUndoDescription(), "Mute FX");
    EXPECT_TRUE((bool) state.getProjectState().getChildWithName(keys::FXRack)[keys::Muted]);
    state.undoManager.undo();
    EXPECT_FALSE(state.getProjectState().getChildWithName(keys::FXRack).isValid());
    view->onDidChangeBeatFX(-1);
    EXPECT_FALSE(view->fxMuteButton.getToggleState());
}

TEST_F(BeatEditorContainerViewTest, UnmuteAllShowsWithMutesAndIsIdleInSoloMode)
{
    EXPECT_FALSE(view->unmuteAllButton.isVisible());
    state.setTrackMute(3, true);
    state.setTrackMute(7, true);
    EXPECT_TRUE(view->unmuteAllButton.isVisible());

    state.setSoloMode(true);
    view->unmuteAllButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(state.getMutedTracks().size(), 2u) << "idle in solo mode";
    state.setSoloMode(false);
    // Muted again after solo mode ends, so that the next click starts from two muted tracks
    // whatever the mode changes did to them.
    state.setTrackMute(3, true);
    state.setTrackMute(7, true);
    view->updateUnmuteAllButton();
    view->unmuteAllButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_TRUE(state.getMutedTracks().empty());
    EXPECT_FALSE(view->unmuteAllButton.isVisible());
}

TEST_F(BeatEditorContainerViewTest, TimerMarksThePlayingStepAndFollowsItsBar)
{
    // The loop is bars 2 and 3, so the published step 0 means absolute step 32, and step 17
    // further down means 49, in bar 3.
    setLoop(3, 2, 3);
    playAt(3, 0);
    view->timerCallback();
    EXPECT_EQ(playingSteps(), std::vector<int>(12, 32)) << "one mark per row";
    EXPECT_EQ(state.getSelectedBeatEditorBar(), 2) << "loop from bar 2: step 0 is absolute step 32";
    EXPECT_EQ(rowOf(2).stepButtons[0]->getToggleState(), true) << "rows show the followed bar's hits";

    processor.followPlayhead = false;
    playAt(3, 17);
    view->timerCallback();
    EXPECT_EQ(state.getSelectedBeatEditorBar(), 2) << "with follow off the bar never changes by itself";
    EXPECT_TRUE(playingSteps().empty()) << "the playing step lies in another bar";

    processor.isPlaying.store(false);
    view->timerCallback();
    EXPECT_TRUE(playingSteps().empty());
    EXPECT_FALSE(view->bottomPanel.playhead.isVisible());
}

TEST_F(BeatEditorContainerViewTest, AParamDragKeepsItsBarWhileThePlayheadMovesOnAndFollowsAfterTheRelease)
{
    // Two bars from bar 0 make loop steps equal to absolute steps, and step 16 opens bar 1.
    setLoop(3, 0, 1);
    // A hit in the first column of both bars, so a stroke that slipped into the playing bar would
    // show as a changed velocity at step 16.
    state.getBeatSlot(3).tracks[2] = test::hitsAt({ 0, 16 });
    state.writeBeatsToState();
    state.undoManager.clearUndoHistory();
    processor.selectedInstrument = 2;
    view->selectTab(BeatEditorTab::param);
    playAt(3, 2);
    view->timerCallback();
    auto& lanes = view->stepParamsView;
    ASSERT_EQ(lanes.bar, 0);

    // Points in the Velocity lane over the first column, at a height 0 (bottom) .. 1 (top).
    const auto l = lanes.layout();
    const float x = l.laneCell(0, 0).getCentreX();
    const auto at = [&](float height) {
        return juce::Point<float>(x, l.laneTop(0) + (1.0f - height) * l.laneHeight());
    };
    const auto velocityOf = [&](int step) {
        for (const auto& e : state.getBeatSlot(3).tracks[2])
            if (e.step == step)
                return e.velocity;
        return -1;
    };

    lanes.mouseDown(test::mouseEventAt(lanes, at(0.5f)));
    EXPECT_EQ(velocityOf(0), 64);
    playAt(3, 16);
    view->timerCallback();
    EXPECT_EQ(state.getSelectedBeatEditorBar(), 0) << "the drag holds its bar";
    EXPECT_EQ(lanes.bar, 0);
    lanes.mouseDrag(test::mouseEventAt(lanes, at(0.25f)));
    EXPECT_EQ(velocityOf(0), 32) << "the drag goes on drawing in its bar";
    EXPECT_EQ(velocityOf(16), 100) << "and never in the playing bar";
    lanes.mouseUp(test::mouseEventAt(lanes, at(0.25f)));

    // A further step is published first, as the bar is followed when a new step arrives and not at
    // the release itself.
    playAt(3, 17);
    view->timerCallback();
    EXPECT_EQ(state.getSelectedBeatEditorBar(), 1) << "follow resumes after the release";
    EXPECT_EQ(lanes.bar, 1);
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray({ "Draw velocity" }));
}

// Each case presses in bar 0 of a two-bar loop, the playhead moves into bar 1 (follow on), then the
// gesture goes on and is released: it edits bar 0 only, and the bar follows at the next step.
TEST_F(BeatEditorContainerViewTest, AGestureInAnyTabKeepsItsBarUntilTheRelease)
{
    constexpr int track = 6;
    // Looked up again at each call, because every case replaces the view and its buttons.
    const auto rowButton = [this](int column) -> StepButton& { return *rowOf(track).stepButtons[(size_t) column]; };
    // A point over step `column` in the coordinates of the pressed step 2, as the row hears a drag.
    const auto overStep = [&](int column) {
        // Button positions are relative to the row; taking away step 2's own x makes the point
        // relative to the pressed button.
        return juce::Point<float>((float) (rowButton(column).getBounds().getCentreX() - rowButton(2).getX()), 8.0f);
    };
    const auto dragRowTo = [&](int column) {
        const auto e = test::mouseEventAt(rowButton(2), overStep(column), juce::ModifierKeys::leftButtonModifier, 1,
                                          overStep(2), true);
        // The framework keeps sending a drag to the button that was pressed, so the event names
        // step 2 wherever the pointer is. Both listeners get it, and the selection mode decides
        // which of them acts.
        rowOf(track).mouseDrag(e);
        view->marquee.mouseDrag(e);
    };
    const auto pressRow = [&] {
        const auto e = test::mouseEventAt(rowButton(2), overStep(2));
        rowOf(track).mouseDown(e);
        view->marquee.mouseDown(e);
    };
    const auto releaseRow = [&] {
        const auto e =
            test::mouseEventAt(rowButton(2), overStep(5), juce::ModifierKeys::leftButtonModifier, 1, overStep(2), true);
        rowOf(track).mouseUp(e);
        view->marquee.mouseUp(e);
        // This click arrives although a drag came before. Were it taken as a toggle, step 2 would
        // go off again and be missing from the expected steps.
        rowOf(track).stepClicked(2); // the button's own click at the release
    };
    const auto stepsOfTrack = [this] { return test::stepsOf(state.getBeatSlot(3).tracks[track]); };

    const auto lockCell = [this](int column) {
        const auto layout = view->stepLocksView.geometry();
        const auto box = layout.lane(0);
        return juce::Point<float>(layout.columnX(column) + layout.cellWidth() / 2.0f, box.top + box.height / 2.0f);
    };
    const auto lockedSteps = [this] {
        auto block = std::make_unique<locks::HeapLane>();
        state.readBeatLocks(block->cells, 3);
        // The parameter is taken from the lane that lockCell points at, so the read follows
        // whatever that lane shows.
        const int param = view->stepLocksView.laneParameters[0];
        std::vector<int> steps;
        for (int s = 0; s < kNumSteps; ++s)
            if (block->cells[track][param][s] != locks::kNoLock)
                steps.push_back(s);
        return steps;
    };
    const auto fxCell = [this](int column) { return view->fxView.layout().cell(0, column).getCentre(); };
    const auto fxSteps = [this] {
        BeatFXRows rows;
        state.readBeatFXLanes(rows, 3);
        std::vector<int> steps;
        for (int s = 0; s < kNumSteps; ++s)
            if (rows[0][(size_t) s] != 0)
                steps.push_back(s);
        return steps;
    };

    struct Case
    {
        const char* name;
        BeatEditorTab tab;
        bool selectionMode;
        std::function<void()> press, dragOn, release;
        std::function<std::vector<int>()> written;
        std::vector<int> expected;
        juce::StringArray undoNames;
    };
    // Some drags jump over a step: the STEP drag goes from 3 to 5 and the FX drag from 0 to 2. The
    // steps between get no event of their own and are expected all the same.
    const std::vector<Case> cases {
        { "a STEP drag",
          BeatEditorTab::step,
          false,
          [&] {
              pressRow();
              dragRowTo(3);
          },
          [&] { dragRowTo(5); },
          releaseRow,
          stepsOfTrack,
          { 2, 3, 4, 5 },
          { "Drag toggle steps" } },
        { "a STEP marquee",
          BeatEditorTab::step,
          true,
          pressRow,
          [&] { dragRowTo(4); },
          releaseRow,
          [this] {
              // The range end is exclusive: dragged to step 4, it is 5. The release lies over step
              // 5 and does not extend it.
              const auto [first, end] = view->getSelectedStepRange();
              return std::vector<int> { first, end };
          },
          { 2, 5 },
          {} },
        { "a LOCK stroke",
          BeatEditorTab::lock,
          false,
          [&] { test::ViewClicks { view->stepLocksView }.press(lockCell(0)); },
          [&] { test::ViewClicks { view->stepLocksView }.drag(lockCell(1)); },
          [&] { test::ViewClicks { view->stepLocksView }.release(lockCell(1)); },
          lockedSteps,
          { 0, 1 },
          { "Draw locks" } },
        { "an FX drag",
          BeatEditorTab::fx,
          false,
          [&] { test::ViewClicks { view->fxView }.press(fxCell(0)); },
          [&] { test::ViewClicks { view->fxView }.drag(fxCell(2)); },
          [&] { test::ViewClicks { view->fxView }.release(fxCell(2)); },
          fxSteps,
          { 0, 1, 2 },
          { "Edit FX steps" } },
    };

    setLoop(3, 0, 1);
    processor.selectedInstrument = track;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case before ended with bar 1 followed, so the bar is put back before the new view is
        // built.
        state.setSelectedBar(0);
        makeView();
        view->selectTab(c.tab);
        view->setSelectionMode(c.selectionMode);
        playAt(3, 2);
        // This tick brings the view to a playing position inside bar 0, so that the next one is a
        // real change of bar.
        view->timerCallback();
        ASSERT_EQ(state.getSelectedBeatEditorBar(), 0);

        c.press();
        playAt(3, 16);
        view->timerCallback();
        EXPECT_EQ(state.getSelectedBeatEditorBar(), 0) << "the gesture holds its bar";
        c.dragOn();
        c.release();
        EXPECT_EQ(c.written(), c.expected) << "written in the bar it started on, never in the playing bar";

        playAt(3, 17);
        view->timerCallback();
        EXPECT_EQ(state.getSelectedBeatEditorBar(), 1) << "follow resumes after the release";
        if (! c.undoNames.isEmpty())
            EXPECT_EQ(test::undoAllNames(state.undoManager), c.undoNames) << "one undo step";
        // The selected tracks live in the state, which outlives the view, so the mode is ended
        // before the next case.
        view->setSelectionMode(false);
        state.undoManager.clearUndoHistory();
    }
}

TEST_F(BeatEditorContainerViewTest, PlayheadCoversTheProgressWithinTheThumbnail)
{
    setLoop(3, 0, 3);
    // Step 16 is bar 1 of a four-bar loop, which owns progress 0.25 to 0.5. The value lies (0.3125
    // - 0.25) * 4 = 0.25 of the way through it, and the playhead covers that part of the thumbnail
    // less 1 px on each side.
    playAt(3, 16, 0.3125f);
    view->timerCallback();
    const auto thumb = view->bottomPanel.getLayout().thumbnails[1];
    const auto bounds = view->bottomPanel.playhead.getBounds();
    EXPECT_TRUE(view->bottomPanel.playhead.isVisible());
    EXPECT_EQ(bounds.getWidth(), juce::roundToInt((thumb.getWidth() - 2) * 0.25));
    EXPECT_EQ(bounds.getX(), thumb.getX() + 1);
    EXPECT_EQ(bounds.getHeight(), 2);

    processor.player.nextBar.store(1);
    view->timerCallback();
    EXPECT_EQ(view->bottomPanel.queuedBar, 1);
}

TEST_F(BeatEditorContainerViewTest, LanesFollowThePadBarAndHostParametersAtTheNextTick)
{
    view->selectTab(BeatEditorTab::lock);
    processor.selectedInstrument = 4;
    setLoop(3, 0, 7);
    playAt(3, 5);
    view->timerCallback();
    EXPECT_EQ(view->stepLocksView.beat, 3);
    EXPECT_EQ(view->stepLocksView.track, 4);
    EXPECT_EQ(view->stepLocksView.playheadStep, 5);
    EXPECT_EQ(view->lockTrackButton.getButtonText(), "HAT");

    // The parameter moves as a host would move it, and the lock lanes take their base value from
    // it at the tick.
    host.setParameter(*processor.parameters.volume[4], -6.0f);
    view->timerCallback();
    EXPECT_FLOAT_EQ(view->stepLocksView.baseValues[(size_t) locks::kLockVolume], -6.0f);

    // The lanes show pad 3 and drop their playhead while pad 9 plays, whereas the rows mark the
    // step for either pad.
    playAt(9, 5);
    view->timerCallback();
    EXPECT_EQ(view->stepLocksView.playheadStep, -1) << "another pad plays";
    EXPECT_EQ(playingSteps(), std::vector<int>(12, 5)) << "the step marks still follow it";

    view->selectTab(BeatEditorTab::fx);
    playAt(3, 6);
    view->timerCallback();
    EXPECT_EQ(view->fxView.beat, 3);
    EXPECT_EQ(view->fxView.playheadStep, 6);
}

TEST_F(BeatEditorContainerViewTest, TrackNameClicksSelectWithCommandAndShift)
{
    const int kick = 0, clap = 3, hat = 4, ride = 9;
    view->onDidClickTrack(kick, {});
    view->onDidClickTrack(clap, juce::ModifierKeys::commandModifier);
    EXPECT_EQ(selected(), std::vector<int>({ kick, clap }));
    EXPECT_TRUE(view->regionModeButton.getToggleState());
    view->onDidClickTrack(hat, juce::ModifierKeys::commandModifier);
    // Shift selects from the last clicked track, hat, to ride and replaces the rest: kick and clap
    // drop out.
    view->onDidClickTrack(ride, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(selected(), std::vector<int>({ 4, 5, 6, 7, 8, 9 }));

    // Two plain clicks on the same track end with nothing selected, and the mode goes off with the
    // selection.
    view->onDidClickTrack(hat, {});
    view->onDidClickTrack(hat, {});
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(view->regionModeButton.getToggleState());
}

TEST_F(BeatEditorContainerViewTest, MarqueeSelectsTracksAndRangeAndUndoKeepsIt)
{
    state.setSelectedBar(2);
    view->regionModeButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    ASSERT_TRUE(view->regionModeButton.getToggleState());
    EXPECT_EQ(selected().size(), 12u) << "entering the mode with nothing selected selects all";

    auto& snare = *rowOf(2).stepButtons[2];
    auto& hat = *rowOf(4).stepButtons[5];
    // The hat's centre is found in the view's coordinates and then turned into the snare's, since
    // a drag is reported relative to the pressed button.
    const auto hatCentre = view->getLocalArea(&hat, hat.getLocalBounds()).getCentre().toFloat();
    view->marquee.mouseDown(test::mouseEventAt(snare, { 3.0f, 3.0f }));
    view->marquee.mouseDrag(test::mouseEventAt(snare, snare.getLocalPoint(view.get(), hatCentre)));
    // The release is back at the press point, yet the range stays where the last drag left it: 32
    // + 2 = 34 to 32 + 5 + 1 = 38, with the rows from snare up to hat.
    view->marquee.mouseUp(test::mouseEventAt(snare, { 3.0f, 3.0f }));
    EXPECT_EQ(selected(), std::vector<int>({ 2, 3, 4 }));
    EXPECT_EQ(view->getSelectedStepRange(), std::make_pair(34, 38));

    state.getBeatSlot(3).tracks[5] = test::hitsAt({ 1 });
    state.undoManager.beginNewTransaction("edit");
    state.writeBeatsToState();
    // The clear request comes between the edit and its undo, and after the undo the tracks and the
    // range are as the marquee left them.
    state.notifyClearSelection();
    state.undoManager.undo();
    EXPECT_EQ(selected(), std::vector<int>({ 2, 3, 4 }));
    EXPECT_EQ(view->getSelectedStepRange(), std::make_pair(34, 38));

    // A point 300 px down from the snare's row lies below the last row, and x = 900 is right of
    // the last column, step 32 + 15 = 47, whose exclusive end is 48.
    view->marquee.mouseDown(test::mouseEventAt(snare, { 3.0f, 300.0f }));
    view->marquee.mouseDrag(test::mouseEventAt(snare, { 900.0f, 300.0f }));
    EXPECT_EQ(selected(), std::vector<int>({ 0 })) << "clamped to the last row";
    EXPECT_EQ(view->getSelectedStepRange(), std::make_pair(34, 48)) << "and the last column";
}

// A press and release on a step button as the framework hands them out: to the button's mouse
// listeners (the row and the marquee), then the button's own click.
TEST_F(BeatEditorContainerViewTest, AClickOnAStepTogglesItAndTheMarqueeIgnoresItOutsideSelection)
{
    auto& row = rowOf(6);
    auto& button = *row.stepButtons[9];
    for (int click = 0; click < 2; ++click)
    {
        const auto e = test::mouseEventAt(button, { 4.0f, 4.0f });
        row.mouseDown(e);
        view->marquee.mouseDown(e);
        row.mouseUp(e);
        view->marquee.mouseUp(e);
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        if (click == 0)
            EXPECT_EQ(test::stepsOf(state.getBeatSlot(3).tracks[6]), std::vector<int>({ 9 }));
    }
    EXPECT_TRUE(state.getBeatSlot(3).tracks[6].empty()) << "a second click turns it off";
    EXPECT_TRUE(selected().empty()) << "the marquee only selects in the selection mode";
    // The clicks are two undo steps, not one, though they share a name.
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray({ "Set step active", "Set step active" }));
}

TEST_F(BeatEditorContainerViewTest, BadInputIsHarmless)
{
    // Decoded the way playAt packs it, this is pad 254 at step 2. The step is plausible, so it is
    // the pad that must keep the rows from being marked.
    processor.player.playhead.store(0x00FF | (3 << 8)); // pad byte 255
    processor.isPlaying.store(true);
    view->timerCallback();
    EXPECT_TRUE(playingSteps().empty());

    // The presenter keeps the menu's callback instead of answering it, which lets the test call it
    // once the view is gone.
    HoldingPresenter presenter;
    ScopedMenuPresenter scoped(presenter);
    view->onDidRightClickTrack(5);
    ASSERT_EQ(presenter.callbacks.size(), 1u);
    view.reset();
    presenter.callbacks[0](1); // answered after the editor closed

    makeView();
    juce::WeakReference<BeatEditorContainerView> weak(view.get());
    // The property is changed off the message thread, and joining makes sure the change is
    // complete before the view is destroyed. Messages still waiting are then delivered with no
    // view left to receive them.
    std::thread other([&] { state.temporaryState.setProperty(keys::RandomiserCycleKey, 3, nullptr); });
    other.join();
    view.reset();
    test::drainMessages();
    EXPECT_EQ(weak.get(), nullptr);
}
} // namespace quillon
