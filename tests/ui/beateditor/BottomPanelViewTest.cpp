/*
 * Drives the bar overview of the selected pad with synthetic mouse events and checks what reaches
 * the project state, the player, the delegate and the undo history. The fixture builds the view on
 * a headless processor at a fixed size, so bars can be turned into x positions by arithmetic. Loop
 * ranges are stored without undo and the view is reloaded, after which a gesture is the one thing
 * that can add undo steps. Reading the undo names also undoes those steps, so the range has to be
 * checked before the names. The later tests cover queueing a bar, selecting a region in quarters
 * and painting in two themes.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/LoopRangeEdits.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/ImageProbes.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "support/UndoNames.h"
#include "ui/beateditor/BottomPanelView.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
// Records the bars reported as selected, in order, so a repeated or missing report is visible.
struct SelectedBars : BottomPanelDelegate
{
    void onDidSelectBar(int bar) override { bars.push_back(bar); }
    std::vector<int> bars;
};

// The view is declared last and so destroyed first, while the processor, state and delegate it was
// given still exist.
struct BottomPanelViewTest : ::testing::Test
{
    test::HeadlessHost host { 44100.0, 256 };
    QuillonAudioProcessor& processor = host.processor();
    ProjectStateService& state = *processor.projectState;
    SelectedBars delegate;
    std::unique_ptr<BottomPanelView> view;

    void SetUp() override
    {
        view = std::make_unique<BottomPanelView>(processor, state, &delegate);
        view->setSize(538, 70); // thumbnails 60 px wide, 66 px apart, from x 8
    }

    // Bars count from 0 and the end bar is part of the range. The null undo manager and the
    // cleared history keep this preparation out of the undo names, and reload makes the view show
    // the new range before a gesture starts.
    void storeRange(int start, int end)
    {
        auto beat = state.getBeat(state.getSelectedBeat());
        beat.setProperty(keys::StartBeatKey, start, nullptr);
        beat.setProperty(keys::EndBeatKey, end, nullptr);
        state.undoManager.clearUndoHistory();
        view->reload();
    }

    // Half a thumbnail past its left edge: bar 2 gives 8 + 132 + 30 = 170, bar 7 gives 500.
    static float barCentre(int bar) { return 8.0f + 66.0f * (float) bar + 30.0f; }

    void drag(float fromX, float toX,
              juce::ModifierKeys mods = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier))
    {
        const juce::Point<float> from { fromX, 40.0f }, to { toX, 40.0f };
        view->mouseDown(test::mouseEventAt(*view, from, mods));
        // The drag and release events carry the press position as well, so the view can measure
        // how far the mouse has travelled.
        view->mouseDrag(test::mouseEventAt(*view, to, mods, 1, from));
        view->mouseUp(test::mouseEventAt(*view, to, mods, 1, from));
    }

    juce::StringArray undoNames() { return test::undoAllNames(state.undoManager); }
};
} // namespace

TEST_F(BottomPanelViewTest, DraggingAcrossBarsWritesTheLoopRangeInASafeOrder)
{
    storeRange(3, 7);
    drag(barCentre(5), barCentre(2));
    EXPECT_EQ(getLoopStart(state), 2);
    EXPECT_EQ(getLoopEnd(state), 5);
    EXPECT_EQ(view->loopStrip.startBar, 2);
    EXPECT_EQ(view->loopStrip.endBar, 5);
    // Newest first, so the start was written before the end: 3-7 became 2-7 and then 2-5. At no
    // moment does the start lie past the end.
    EXPECT_EQ(undoNames(), juce::StringArray({ "Set end bar", "Set start bar" }));

    storeRange(0, 3);
    drag(barCentre(5), barCentre(7));
    EXPECT_EQ(getLoopStart(state), 5);
    EXPECT_EQ(getLoopEnd(state), 7);
    // Here the end has to go first: 0-3 becomes 0-7 and then 5-7. Writing the start first would
    // have left 5-3, a range that ends before it begins.
    EXPECT_EQ(undoNames(), juce::StringArray({ "Set start bar", "Set end bar" }));
}

TEST_F(BottomPanelViewTest, AShortDragOnlySelectsTheBar)
{
    storeRange(0, 7);
    // 15 px is too short for a range and also stays inside bar 4, whose centre at 302 leaves 30 px
    // to either edge.
    drag(barCentre(4), barCentre(4) + 15.0f);
    EXPECT_EQ(state.getSelectedBeatEditorBar(), 4);
    EXPECT_EQ(delegate.bars, std::vector<int>({ 4 }));
    EXPECT_EQ(getLoopStart(state), 0);
    EXPECT_EQ(getLoopEnd(state), 7);
    EXPECT_FALSE(state.undoManager.canUndo());

    drag(barCentre(4), barCentre(4), juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    // Bar 6 matters here: bar 4 was already selected, so a right click on it alone could not show
    // that the selection stays put.
    drag(barCentre(6), barCentre(6), juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(state.getSelectedBeatEditorBar(), 4) << "a pop-up click selects nothing";
}

TEST_F(BottomPanelViewTest, TheStripHandlesCommitOnlyWhatMoved)
{
    storeRange(2, 5);
    auto& strip = view->loopStrip;
    const auto at = [&](float x) { return test::mouseEventAt(strip, { x, 5.0f }); };
    strip.mouseDown(at(134.0f)); // the start handle of bar 2
    // Far to the right of the end bar, so the handle has to be clamped to bar 5 instead of
    // crossing it.
    strip.mouseDrag(at(470.0f));
    EXPECT_EQ(strip.startBar, 5) << "the start handle stops at the end bar";
    strip.mouseUp(at(470.0f));
    EXPECT_EQ(getLoopStart(state), 5);
    // The end bar did not move, so it must not add a second undo step of its own.
    EXPECT_EQ(undoNames(), juce::StringArray({ "Set start bar" }));
}

TEST_F(BottomPanelViewTest, ADoubleClickQueuesABarOfThePlayingPadOnlyWithoutSync)
{
    storeRange(4, 7);
    processor.player.playingBeat.store(state.getSelectedBeat());
    processor.syncEnabled.store(false);
    processor.isPlaying.store(true);
    state.getProjectState().setProperty(keys::IsSyncEnabled, false, nullptr);

    view->mouseDoubleClick(test::mouseEventAt(*view, { barCentre(6), 40.0f }));
    // The queued bar counts from the start of the loop: bar 6 in a loop that starts at 4 is 2.
    // Before the click the test makes the selected pad the playing one, sets the processor playing
    // and turns sync off.
    EXPECT_EQ(processor.player.nextBar.load(), 2);

    // Back to -1, meaning no bar is queued, so that a 2 left over from the first click cannot hide
    // a failure.
    processor.player.nextBar.store(-1);
    state.getProjectState().setProperty(keys::IsSyncEnabled, true, nullptr);
    view->mouseDoubleClick(test::mouseEventAt(*view, { barCentre(6), 40.0f }));
    EXPECT_EQ(processor.player.nextBar.load(), -1);
}

TEST_F(BottomPanelViewTest, RegionsFollowQuartersAndAreClearedOnAnotherPad)
{
    int changes = 0, menus = 0;
    view->onRegionChanged = [&] { ++changes; };
    view->onRegionMenu = [&] { ++menus; };
    view->regionMode = 1;

    drag(8.0f + 66.0f + 16.0f, 8.0f + 66.0f * 2 + 20.0f); // quarter 1 of bar 1 to quarter 1 of bar 2
    // Quarters are 15 px wide and 4 steps long. An offset of 16 px in bar 1 falls in its second
    // quarter, so the region starts at 16 + 4 = 20. The offset of 20 px in bar 2 falls in steps 36
    // to 39, and the end is exclusive, hence 40.
    EXPECT_EQ(view->regionStart, 20);
    EXPECT_EQ(view->regionEnd, 40);
    EXPECT_EQ(changes, 1);

    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
    view->mouseDown(test::mouseEventAt(*view, { barCentre(6), 40.0f }, right));
    EXPECT_EQ(menus, 0) << "outside the region";
    // The centre of bar 1 is step 24, inside 20 to 40. The centre of bar 6 above is step 104, so
    // that click opened no menu.
    view->mouseDown(test::mouseEventAt(*view, { barCentre(1), 40.0f }, right));
    EXPECT_EQ(menus, 1);

    state.setSelectedBeat(state.getSelectedBeat() + 1);
    // A region belongs to one pad, so selecting another drops it to -1 and reports the change once
    // more.
    EXPECT_EQ(view->regionStart, -1);
    EXPECT_EQ(changes, 2);
}

TEST_F(BottomPanelViewTest, PaintsBarsLoopShadingAQueuedBarAndARegionInBothThemes)
{
    auto& slot = state.getBeatSlot(state.getSelectedBeat());
    slot.tracks[0] = test::hitsAt({ 0, 4, 8, 12, 16, 20 });
    slot.tracks[4] = test::hitsAt({ 2, 6, 10, 14 });
    state.writeBeatsToState();
    storeRange(2, 5);
    view->queuedBar = 3;
    view->regionMode = 1;
    // From the second quarter of bar 2 to the end of the first quarter of bar 3, so the region
    // crosses a bar line and overlaps the queued bar.
    view->regionStart = 36;
    view->regionEnd = 52;
    view->regionBeat = state.getSelectedBeat();

    for (int mode : { 0, 1 })
    {
        test::ScopedTheme theme(mode);
        view->thumbnails[0]->dotColour = theme::Palette::textSecondary;
        // paintEntireComponent draws the children too, so the loop strip and the thumbnails are
        // part of the image.
        const auto image = test::paintImage(538, 70, [&](juce::Graphics& g) { view->paintEntireComponent(g, false); });
        // The x works out at 236, the centre of bar 3, which was set as the queued bar above.
        EXPECT_TRUE(test::pixelIs(image, 8 + 66 * 3 + 30, 18 + 42 + 5, theme::Palette::accent, 40))
            << "the queued bar's line";
        // A lower bound on the number of accent pixels instead of exact positions, so small
        // changes to the drawing do not break the test.
        EXPECT_GT(test::countPixels(image, theme::Palette::accent, 30), 200) << "strip, handles and shown-bar outline";
    }
}
} // namespace quillon
