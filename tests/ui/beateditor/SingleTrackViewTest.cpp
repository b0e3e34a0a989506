/*
 * Drives one track row of the step editor against a real processor and project state, and checks
 * what it writes to the pad, which undo names result and what its buttons show. The fixture shows
 * bar index 2 of pad 3, so column c stands for step 32 + c. Gestures don't pass through the window
 * system: the tests call the mouse handlers and stepClicked themselves, in the order press, drag,
 * release, click. Because of that, a test can also leave out a part of the gesture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/BeatBars.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "support/UndoNames.h"
#include "ui/beateditor/SingleTrackView.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
// Also the 4 in the delegate strings expected below.
constexpr int kTrack = 4;

// Records each callback as one string in order of arrival, so comparing the whole list also
// catches a call that should not have come.
struct Calls : SingleTrackViewDelegate
{
    void onDidRightClickTrack(int track) override { calls.add("rightTrack " + juce::String(track)); }
    void onDidClickTrack(int track, juce::ModifierKeys) override { calls.add("track " + juce::String(track)); }
    void onDidRightClickStep(int track, int step) override
    {
        calls.add("rightStep " + juce::String(track) + " " + juce::String(step));
    }
    juce::StringArray calls;
};

// A press, drag or release on a step button, as the row hears it as the button's mouse listener.
juce::MouseEvent onButton(StepButton& button, float x, juce::ModifierKeys mods, bool dragged, float downX)
{
    const auto now = juce::Time::getCurrentTime();
    // The button is both the event component and the original one, so x and downX are in its
    // coordinates even when a drag has moved far outside it. Mapping them to a column is up to the
    // row.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { x, 8.0f }, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button, now,
                            { downX, 8.0f }, now, 1, dragged);
}

// Members are destroyed in reverse order, so the row goes before the delegate, the state and the
// host it was built with.
struct SingleTrackViewTest : ::testing::Test
{
    test::HeadlessHost host { 44100.0, 256 };
    QuillonAudioProcessor& processor = host.processor();
    ProjectStateService& state = *processor.projectState;
    Calls delegate;
    std::unique_ptr<SingleTrackView> row;
    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };

    void SetUp() override
    {
        // The loop runs from bar 1 to bar 4, counted from 0 with both ends included, which the
        // command click test relies on. The history is cleared after these changes so that the
        // undo checks see only what the test itself does.
        state.setSelectedBeat(3);
        auto beat = state.getBeat(3);
        beat.setProperty(keys::StartBeatKey, 1, nullptr);
        beat.setProperty(keys::EndBeatKey, 4, nullptr);
        state.setSelectedBar(2);
        state.undoManager.clearUndoHistory();
        makeRow();
    }

    void makeRow()
    {
        // The row receives its events at construction. A test that replaces the pad's events
        // directly therefore calls this again to get a row that shows them.
        auto events = splitBeatIntoBars(state.beatSlots, 3, 8, true)[2][kTrack];
        row = std::make_unique<SingleTrackView>(kTrack, events, processor, state, &delegate);
        row->setSize(456, 18);
    }

    // Reads the steps back from the project state and not from the row, so it proves that an edit
    // was really written. The numbers count from the start of the pad, not of the shown bar.
    std::vector<int> steps() const
    {
        std::vector<int> result;
        for (const auto& e : state.getBeatSlot(3).tracks[kTrack])
            result.push_back(e.step);
        return result;
    }

    StepButton& step(int column) { return *row->stepButtons[(size_t) column]; }
    float centreOf(int column) { return (float) step(column).getWidth() / 2.0f; }

    // Press on `from`, move into each column of `path` (in the button's coordinates of `from`), release.
    void dragAcross(int from, std::initializer_list<int> path, juce::ModifierKeys mods)
    {
        auto& button = step(from);
        const float downX = centreOf(from);
        row->mouseDown(onButton(button, downX, mods, false, downX));
        for (int column : path)
        {
            // The column's centre is in row coordinates; subtracting the pressed button's x turns
            // it into that button's coordinates. It becomes negative for a column to the left.
            const float x = (float) (step(column).getBounds().getCentreX() - button.getX());
            row->mouseDrag(onButton(button, x, mods, true, downX));
        }
        // The release is still flagged as dragged. The click that follows has to be ignored by the
        // row, or the pressed step would be toggled once more after the drag.
        row->mouseUp(onButton(button, downX, mods, true, downX));
        row->stepClicked(from); // the button's own click at the release
    }

    juce::StringArray undoNames() { return test::undoAllNames(state.undoManager); }
};
} // namespace

TEST_F(SingleTrackViewTest, StepsSitAtTheirColumnsAndShowTheShownBar)
{
    // Columns are 19 or 20 px apart within a beat and 23 or 24 px from one beat to the next, as
    // from 190 to 213.
    const int expectedX[] = { 131, 150, 170, 190, 213, 233, 253, 272, 296, 316, 335, 355, 379, 398, 418, 438 };
    for (int c = 0; c < 16; ++c)
    {
        EXPECT_EQ(step(c).getX(), expectedX[c]) << c;
        EXPECT_EQ(step(c).step, 32 + c) << c;
    }
}

TEST_F(SingleTrackViewTest, AClickTurnsAStepOnAndOffAsSetStepActive)
{
    row->mouseDown(onButton(step(5), 8.0f, left, false, 8.0f));
    row->mouseUp(onButton(step(5), 8.0f, left, false, 8.0f));
    row->stepClicked(5);
    // Column 5 of bar index 2 is 2 * 16 + 5 = 37.
    EXPECT_EQ(steps(), std::vector<int>({ 37 }));
    EXPECT_TRUE(step(5).getToggleState());

    row->mouseDown(onButton(step(5), 8.0f, left, false, 8.0f));
    row->stepClicked(5);
    EXPECT_TRUE(steps().empty());
    // Switching on and switching off are separate undo steps with the same name.
    EXPECT_EQ(undoNames(), juce::StringArray({ "Set step active", "Set step active" }));
}

TEST_F(SingleTrackViewTest, CommandClickRepeatsAcrossTheLoopBarsInOneStep)
{
    // In JUCE the command modifier is the Command key on macOS and Ctrl on other platforms, so the
    // test needs no platform branch.
    const juce::ModifierKeys command(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
    row->mouseDown(onButton(step(5), 8.0f, command, false, 8.0f));
    row->stepClicked(5);
    // Column 5 in loop bars 1 to 4: 16 + 5 = 21, then 16 more for each bar. Bars outside the loop
    // stay empty, and the four writes share one undo entry.
    EXPECT_EQ(steps(), std::vector<int>({ 21, 37, 53, 69 }));
    EXPECT_EQ(undoNames(), juce::StringArray({ "Set step active" }));
}

TEST_F(SingleTrackViewTest, ADragFillsRightErasesLeftAndTheReleaseTogglesNothing)
{
    // Moving right fills steps 35 to 38. Turning back from column 6 to column 4 erases 38, 37 and
    // 36, which leaves the step that was pressed.
    dragAcross(3, { 4, 5, 6, 4 }, left);
    EXPECT_EQ(steps(), std::vector<int>({ 35 })) << "3 to 6 filled, back to 4 erased 6, 5 and 4";
    EXPECT_TRUE(step(3).getToggleState());
    EXPECT_FALSE(step(4).getToggleState());
    EXPECT_EQ(undoNames(), juce::StringArray({ "Drag toggle steps" }));
}

TEST_F(SingleTrackViewTest, ARefusedClickOrDragShowsWhatThePadHolds)
{
    // One hit in column 5. The slot is edited directly, so it has to be written to the state, and
    // the row rebuilt, before the cases start.
    state.getBeatSlot(3).tracks[kTrack] = test::hitsAt({ 37 });
    state.writeBeatsToState();
    state.undoManager.clearUndoHistory();
    makeRow();
    const juce::TemporaryFile rendered(".wav");
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));

    // refuse brings the pad into a condition in which edits are rejected, and restore takes it
    // back. The case that removes the track's node restores nothing, so it has to stay last.
    struct Case
    {
        const char* what;
        std::function<void()> refuse, restore;
    };
    const Case cases[] {
        { "a pad with rendered audio", [&] { state.renderedBeatFiles[3] = rendered.getFile().getFullPathName(); },
          [&] { state.renderedBeatFiles[3] = {}; } },
        { "a pad without the track's node",
          [&] {
              auto node = state.getBeatTrack(3, kTrack);
              // Removed without an undo manager, as a recorded removal would make the canUndo()
              // check below fail.
              node.getParent().removeChild(node, nullptr);
          },
          [] {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.refuse();
        // Column 5 holds a hit and column 6 doesn't, so the two clicks try a refused switch-off
        // and a refused switch-on.
        row->mouseDown(onButton(step(5), 8.0f, left, false, 8.0f));
        row->stepClicked(5);
        EXPECT_TRUE(step(5).getToggleState()) << "the hit it holds stays lit";
        row->mouseDown(onButton(step(6), 8.0f, left, false, 8.0f));
        row->stepClicked(6);
        EXPECT_FALSE(step(6).getToggleState()) << "no step was written";
        dragAcross(8, { 9, 10 }, left);
        for (int column : { 8, 9, 10 })
            EXPECT_FALSE(step(column).getToggleState()) << column;
        EXPECT_EQ(steps(), std::vector<int>({ 37 }));
        EXPECT_FALSE(state.undoManager.canUndo());
        c.restore();
    }
}

TEST_F(SingleTrackViewTest, PopUpClicksAndSelectionModeNeverEdit)
{
    const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
    // The button gets the right press first, then the row gets the same press as a listener. Only
    // one delegate call may result, for step 32 + 7 = 39.
    step(7).mouseDown(onButton(step(7), 8.0f, right, false, 8.0f));
    step(7).mouseUp(onButton(step(7), 8.0f, right, false, 8.0f));
    row->mouseDown(onButton(step(7), 8.0f, right, false, 8.0f));
    EXPECT_EQ(delegate.calls, juce::StringArray({ "rightStep 4 39" }));

    // Selection mode has to block both ways of editing, the drag and the plain click.
    row->isSelectionMode = true;
    dragAcross(3, { 4, 5 }, left);
    row->stepClicked(9);
    EXPECT_TRUE(steps().empty());
    EXPECT_FALSE(state.undoManager.canUndo());

    row->nameButton.mouseDown(test::mouseEventAt(row->nameButton, { 5.0f, 5.0f }, right));
    row->nameButton.mouseDown(test::mouseEventAt(row->nameButton, { 5.0f, 5.0f }));
    // The list still starts with the step call from above; the two presses on the name add one
    // entry each.
    EXPECT_EQ(delegate.calls, juce::StringArray({ "rightStep 4 39", "rightTrack 4", "track 4" }));
}

TEST_F(SingleTrackViewTest, HeaderButtonsFollowTheProject)
{
    // Calling onClick directly runs the handler at once, with no need to drain messages.
    row->holdButton.onClick();
    EXPECT_TRUE(state.getHeldTracks()[kTrack]);
    EXPECT_TRUE(row->holdButton.getHeld());
    row->muteButton.onClick();
    EXPECT_TRUE(state.isTrackMuted(kTrack));
    EXPECT_TRUE(row->muteButton.getToggleState());

    state.setTrackSelected(kTrack, true);
    EXPECT_TRUE(row->nameButton.getToggleState()) << "the row follows its track's node";
    // Soloing track 2 disables the mute button of this row. Calling onClick bypasses the disabled
    // state, so the handler itself must refuse and leave the track muted.
    state.setTrackSolo(2, true, false);
    EXPECT_FALSE(row->muteButton.isEnabled()) << "no mute in solo mode";
    row->muteButton.onClick();
    EXPECT_TRUE(state.isTrackMuted(kTrack));
}

TEST_F(SingleTrackViewTest, AChangeFromAnotherThreadAfterTheRowDiedIsDropped)
{
    // join() makes sure the change is complete before the row is destroyed, while the refresh it
    // posted is still waiting. Draining the messages then runs that refresh with the row gone, so
    // it must not rely on the row being alive.
    std::thread([&] {
        state.temporaryState.getChildWithName(keys::Tracks)
            .getChild(kTrack)
            .setProperty(keys::IsTrackSelected, true, nullptr);
    }).join();
    row.reset();
    test::drainMessages();
    SUCCEED() << "the posted refresh found no row";
}

TEST_F(SingleTrackViewTest, PaintsVelocityOffsetAndRatchetsInBothThemes)
{
    auto& slot = state.getBeatSlot(3);
    // These fall into columns 0 to 2: full velocity without an offset, velocity 60 with an offset
    // of 20, and a third hit that no pixel check below looks at.
    slot.tracks[kTrack] = { { 32, 0, 127, false, 2 }, { 33, 20, 60, false, 2 }, { 34, 0, 100, true, 3 } };
    state.writeBeatsToState();
    makeRow();
    for (int mode : { 0, 1 })
    {
        test::ScopedTheme theme(mode);
        const auto image = test::paintImage(456, 18, [&](juce::Graphics& g) { row->paintEntireComponent(g, false); });
        // 131 and 150 are the x positions of columns 0 and 1, and y 9 is the middle of the 18 px
        // row. Full velocity gives the bright accent. Velocity 60 mixes muted and bright at 60 /
        // 127, about 0.47, and that colour is blended over the surface at 0.4.
        EXPECT_TRUE(test::pixelIs(image, 131 + 8, 9, theme::Palette::laneAccentBright, 20)) << "full velocity";
        EXPECT_TRUE(test::pixelIs(
            image, 150 + 3, 9,
            theme::Palette::surface.interpolatedWith(
                theme::Palette::laneAccentMuted.interpolatedWith(theme::Palette::laneAccentBright, 60.0f / 127.0f),
                0.4f),
            20))
            << "the step's place behind a late hit";
        EXPECT_FALSE(test::isBlank(image));
    }
}
} // namespace quillon
