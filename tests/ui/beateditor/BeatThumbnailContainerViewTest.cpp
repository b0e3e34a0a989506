// The pad strip on a processor of the headless host: its pads' gestures, marks, panels, menu,
// drops and renames.
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/AudioExportService.h"
#include "model/PadEdits.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/HoldingPresenter.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/TemporaryUserFolder.h"
#include "support/UndoNames.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/beateditor/BeatThumbnailContainerView.h"
#include "ui/beateditor/PadMenu.h"
#include "ui/beateditor/panels/PadNotePanel.h"
#include "ui/editor/root/RootActions.h"

namespace quillon
{
namespace
{
// Keeps the selected pads in call order, repeats included, so a second click on the same pad shows
// up as a second entry. Activations are dropped.
struct RecordingDelegate : BeatThumbnailContainerViewDelegate
{
    std::vector<int> selected;
    void onDidActivatePad(int) override {}
    void onDidSelectPad(int pad) override { selected.push_back(pad); }
};

// What the strip hands to startPadDrag, kept so a test can look at it and feed it back to a target
// pad instead of running a real drag session.
struct DragStart
{
    juce::var description;
    juce::Component* source = nullptr;
    juce::Image image;
};

// Member order carries the lifetimes: members are built from top to bottom and destroyed in
// reverse. The user folder thus exists before the host and outlives it, and the strip goes first,
// while the processor, state, exports, delegate and drag list it refers to are still alive. Keep
// strip last when adding members.
struct BeatThumbnailContainerViewTest : ::testing::Test
{
    test::TemporaryUserFolder root;
    test::HeadlessHost host { 44100.0, 256 };
    QuillonAudioProcessor& processor = host.processor();
    ProjectStateService& state = *processor.projectState;
    AudioExportService exports { processor, state };
    RecordingDelegate delegate;
    std::vector<DragStart> drags;
    std::unique_ptr<BeatThumbnailContainerView> strip;

    void SetUp() override
    {
        // Pads 2 and 6 are the ones given events here; the tests use others, such as 3, 9 and 11,
        // as empty pads. The history is cleared after the write so that undo checks count just
        // what a test does itself.
        state.getBeatSlot(2).tracks[0] = test::hitsAt({ 0, 8 });
        state.getBeatSlot(6).tracks[3] = test::hitsAt({ 4 });
        state.writeBeatsToState();
        state.undoManager.clearUndoHistory();
        makeStrip();
    }

    // The size is fixed because the layout test and the hit tests use absolute coordinates.
    // Replacing startPadDrag records a drag instead of starting one; the lambda captures the
    // fixture, which outlives the strip.
    void makeStrip()
    {
        strip = std::make_unique<BeatThumbnailContainerView>(processor, state, &delegate, exports);
        strip->setBounds(0, 0, 452, 344);
        strip->setVisible(true);
        strip->startPadDrag = [this](const juce::var& d, juce::Component& source, const juce::Image& image) {
            drags.push_back({ d, &source, image });
        };
    }

    BeatThumbnailViewV2& pad(int index) { return strip->getThumbnail(index); }

    // Sends a mouse down with no mouse up, which is enough because selecting, locking and note
    // learning all act on the press.
    void press(int index, juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        auto& view = pad(index);
        view.mouseDown(test::mouseEventAt(view, at, mods));
    }
    void pressBody(int index) { press(index, { 30.0f, 15.0f }); }
    // The lock zone is reached from the pad's right and bottom edges: on a pad of 107 x 59 the
    // press lands at (92, 47). The badge press below counts from the left and bottom edges and
    // lands at (12, 44), while pressBody uses a fixed point near the top.
    void pressLock(int index)
    {
        press(index, { (float) pad(index).getWidth() - 15.0f, (float) pad(index).getHeight() - 12.0f });
    }
    void pressBadge(int index) { press(index, { 12.0f, (float) pad(index).getHeight() - 15.0f }); }

    // The qualification is needed: inside the fixture the member's name hides the free function,
    // so an unqualified call with two arguments would not compile.
    void setMidiMode(bool on) { quillon::setMidiMode(state, on); }

    juce::DragAndDropTarget::SourceDetails dragOf(const juce::var& description, juce::Component* source)
    {
        return { description, source, { 10, 10 } };
    }

    PadStripPanels& panels() { return strip->getPanels(); }
    // Tests both flags because the two panels occupy the same rectangle, so a visible master strip
    // proves nothing while the note panel is visible too.
    bool masterShown() { return panels().getMasterStrip().isVisible() && ! panels().getPadNotePanel().isVisible(); }
};
} // namespace

TEST_F(BeatThumbnailContainerViewTest, LaysOutTheGridAndThePanelArea)
{
    // Pads count from the bottom left, row by row upwards. Four columns of 107 with gaps of 8 fill
    // the 452 px width, so the last one starts at 3 * 115 = 345. Rows of 59 with gaps of 6 put pad
    // 0 at 3 * 65 = 195 and end the grid at 254. The panels start 8 px lower, at 262, and their 82
    // px reach the bottom edge at 344.
    EXPECT_EQ(pad(0).getBounds(), juce::Rectangle<int>(0, 195, 107, 59));
    EXPECT_EQ(pad(15).getBounds(), juce::Rectangle<int>(345, 0, 107, 59));
    EXPECT_EQ(strip->padsAreaHeight, 254);
    // All three panels share one rectangle, so which one the user sees depends on their visible
    // flags alone.
    for (auto* panel : { &panels().getMasterStrip(), &panels().getPadNotePanel(), &panels().getSwingTracksPanel() })
        EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 262, 452, 82));
    EXPECT_TRUE(panels().getMasterStrip().isVisible());
    EXPECT_FALSE(panels().getSwingTracksPanel().isVisible());
}

TEST_F(BeatThumbnailContainerViewTest, ReloadReadsEmptinessNotesNamesAndLocks)
{
    processor.setBeatLocked(9, true);
    padedits::renamePad(state, 6, "Intro");
    state.setBeatPitch(6, 60);
    // The value has to differ from the stored one, since a ValueTree does not notify its listeners
    // when a property is set to the value it already has. Adding one guarantees a change whatever
    // the counter held before.
    state.superTemporaryState.setProperty(keys::IsBeatGeneratedKey,
                                          (int) state.superTemporaryState.getProperty(keys::IsBeatGeneratedKey, 0) + 1,
                                          nullptr);

    EXPECT_FALSE(pad(2).isEmpty);
    EXPECT_TRUE(pad(3).isEmpty);
    EXPECT_EQ(pad(6).name, "Intro");
    // Note 60 reads as C3 in this naming, so pad 0 with C1 sits two octaves lower, at note 36.
    EXPECT_EQ(pad(6).noteText, "C3");
    EXPECT_EQ(pad(0).noteText, "C1");
    EXPECT_TRUE(pad(9).isLocked);

    // Events written later clear the empty mark; a removed name goes at once.
    state.getBeatSlot(3).tracks[1] = test::hitsAt({ 5 });
    state.setBeatTracks(3, 32, { 1 }, {}, state.getBeatSlot(3).tracks, {});
    EXPECT_FALSE(pad(3).isEmpty);
    padedits::renamePad(state, 6, "");
    EXPECT_EQ(pad(6).name, "");
}

// A click on a pad makes it the pad that plays, the pad already shown selected included: the host
// may have moved the sequencer to another pad meanwhile, or nothing may have cued it yet.
TEST_F(BeatThumbnailContainerViewTest, AClickSelectsAndCuesThePadAndAClickOnTheSelectedPadCuesItAgain)
{
    state.setSelectedBeat(0);
    // Emptied after the selection above, so that the final canUndo check shows that neither the
    // clicks nor the host's change left an undo step.
    state.undoManager.clearUndoHistory();

    pressBody(5);
    EXPECT_EQ(state.getSelectedBeat(), 5);
    // The parameter counts pads from 1 while the state and the player count from 0, so pad index 5
    // is stored as 6.
    EXPECT_EQ(processor.parameters.pad->get(), 6);
    EXPECT_TRUE(pad(5).isSelected);
    EXPECT_FALSE(pad(0).isSelected);
    // The click sets the parameter, but the player takes the pad over while rendering, so a block
    // has to run before playingBeat can be read.
    host.processBlock(256);
    EXPECT_EQ(processor.player.playingBeat.load(), 5);

    host.setParameter(*processor.parameters.pad, 1.0f); // a host moved the sequencer to pad 1
    host.processBlock(256);
    ASSERT_EQ(processor.player.playingBeat.load(), 0);
    // The selected pad is still 5 here although the player is on pad 0. A click handler that
    // returned early for an already selected pad would leave the wrong pad playing.
    pressBody(5);
    host.processBlock(256);
    EXPECT_EQ(processor.player.playingBeat.load(), 5);
    EXPECT_EQ(processor.parameters.pad->get(), 6);
    EXPECT_EQ(state.getSelectedBeat(), 5);
    // The delegate hears of both clicks, the one that did not change the selection included.
    EXPECT_EQ(delegate.selected, std::vector<int>({ 5, 5 }));
    EXPECT_FALSE(state.undoManager.canUndo());
}

TEST_F(BeatThumbnailContainerViewTest, TheLockZoneTogglesTheLockAndNeverSelects)
{
    state.setSelectedBeat(0);
    pressLock(4);
    EXPECT_TRUE(pad(4).isLocked);
    // The lock is held in three places that must agree: the view's mark, the processor's lock set
    // and the player's atomic flag. A change that updates one and forgets another fails here.
    EXPECT_TRUE(processor.getBeatLocks()[4]);
    EXPECT_TRUE(processor.player.beatLocked[4].load());
    EXPECT_EQ(pad(4).getTooltip(), helpText("pad.body"));

    pressLock(4);
    EXPECT_FALSE(processor.getBeatLocks()[4]);
    EXPECT_EQ(state.getSelectedBeat(), 0);
    EXPECT_TRUE(delegate.selected.empty());
}

TEST_F(BeatThumbnailContainerViewTest, NoteLearningStartsMovesAndStopsThroughTheListenWord)
{
    // Outside MIDI mode the badge is part of the body.
    pressBadge(3);
    // The word is 0 while nobody listens. Outside MIDI mode the press on the badge falls through
    // to the body, so it selects pad 3 and leaves the word alone.
    EXPECT_EQ(processor.pitchListen.load(), 0);
    EXPECT_EQ(delegate.selected, std::vector<int>({ 3 }));

    setMidiMode(true);
    EXPECT_TRUE(pad(3).isMidiMode);
    // A note left over from before learning. Starting to learn must reset it to -1, or the old 70
    // could be taken as the note the user has just played.
    processor.lastNoteOn = 70;
    pressBadge(3);
    // The word is 0x200 combined with the pad index: 0x203 for pad 3, and 0x207 once learning has
    // moved to pad 7. The strip later compares against this code to tell its own listen from
    // another one.
    EXPECT_EQ(processor.pitchListen.load(), 0x203);
    EXPECT_EQ(processor.lastNoteOn.load(), -1);
    EXPECT_EQ(panels().getLearningPad(), 3);
    EXPECT_TRUE(pad(3).isNoteLearnTarget);
    EXPECT_TRUE(panels().getPadNotePanel().isVisible());
    EXPECT_FALSE(panels().getMasterStrip().isVisible());

    // Another badge moves the learning without the master strip in between.
    pressBadge(7);
    EXPECT_EQ(processor.pitchListen.load(), 0x207);
    EXPECT_FALSE(pad(3).isNoteLearnTarget);
    EXPECT_TRUE(pad(7).isNoteLearnTarget);
    EXPECT_TRUE(panels().getPadNotePanel().isVisible());

    // The same badge again stops it.
    pressBadge(7);
    EXPECT_EQ(processor.pitchListen.load(), 0);
    EXPECT_FALSE(panels().isLearning());
    EXPECT_EQ(panels().getLearningPad(), -1);
    EXPECT_FALSE(pad(7).isNoteLearnTarget);
    EXPECT_TRUE(masterShown());
    // Still the single entry from before MIDI mode: the three badge presses made in MIDI mode
    // selected nothing.
    EXPECT_EQ(delegate.selected, std::vector<int>({ 3 }));
}

TEST_F(BeatThumbnailContainerViewTest, StoppingLeavesAListenTheStripDidNotTake)
{
    setMidiMode(true);
    pressBadge(2);
    // The word now holds 0x104 instead of the strip's own 0x202. Stopping must clear the word just
    // when it still carries the strip's code; clearing it regardless would cut off the listen for
    // track 4.
    processor.pitchListen = 0x100 | 4; // the pitch selector listens for track 4 now
    pressBadge(2);
    EXPECT_EQ(processor.pitchListen.load(), 0x104);
    EXPECT_TRUE(masterShown());

    // Moving away from a pad whose code is gone leaves the other listen too, then takes the word.
    processor.pitchListen = 0;
    // Learning had stopped, so this press starts it again and the word becomes 0x202 before the
    // next line replaces it. Leaving MIDI mode then has to end the learning by the same rule as a
    // second badge press.
    pressBadge(2);
    processor.pitchListen = 0x104;
    setMidiMode(false);
    EXPECT_EQ(processor.pitchListen.load(), 0x104);
}

TEST_F(BeatThumbnailContainerViewTest, MidiModeOffOrHidingEndsLearning)
{
    setMidiMode(true);
    pressBadge(5);
    // Leaving MIDI mode takes away the badges that could stop the learning, so the switch itself
    // has to release the listen word and bring the master strip back.
    setMidiMode(false);
    EXPECT_EQ(processor.pitchListen.load(), 0);
    EXPECT_FALSE(panels().isLearning());
    EXPECT_FALSE(pad(5).isNoteLearnTarget);
    EXPECT_FALSE(pad(5).isMidiMode);
    EXPECT_TRUE(masterShown());

    setMidiMode(true);
    pressBadge(5);
    strip->setVisible(false);
    EXPECT_EQ(processor.pitchListen.load(), 0);
    // Holds although the strip is hidden, because isVisible reports a component's own flag and
    // takes no account of its parents.
    EXPECT_TRUE(masterShown());
}

TEST_F(BeatThumbnailContainerViewTest, SwingEditingSwitchesPanelsAndStopsLearning)
{
    setMidiMode(true);
    pressBadge(1);
    // Called directly in place of the button that edits the swing. The learning has to end here,
    // otherwise the processor would keep listening while the note panel is out of sight.
    panels().onEditSwing();
    EXPECT_EQ(processor.pitchListen.load(), 0);
    EXPECT_TRUE(panels().getSwingTracksPanel().isVisible());
    EXPECT_FALSE(panels().getMasterStrip().isVisible());
    EXPECT_FALSE(panels().getPadNotePanel().isVisible());

    panels().onSwingDone();
    EXPECT_TRUE(masterShown());
    EXPECT_FALSE(panels().getSwingTracksPanel().isVisible());
}

TEST_F(BeatThumbnailContainerViewTest, ThePadNotePanelsOwnDoneBringsTheMasterStripBack)
{
    setMidiMode(true);
    pressBadge(6);
    // A cast to a reference throws std::bad_cast if the panel is of another type, so the test
    // fails at this line instead of going on with a null pointer.
    auto& notes = dynamic_cast<PadNotePanel&>(panels().getPadNotePanel());
    EXPECT_EQ(notes.getPad(), 6);
    EXPECT_TRUE(notes.isLearning());
    // triggerClick posts the click as a message, so nothing has changed until the message loop has
    // been drained.
    notes.doneButton.triggerClick();
    test::drainMessages();
    EXPECT_EQ(notes.getPad(), -1);
    EXPECT_EQ(processor.pitchListen.load(), 0);
    EXPECT_FALSE(pad(6).isNoteLearnTarget);
    EXPECT_TRUE(masterShown());
}

TEST_F(BeatThumbnailContainerViewTest, AnExportDimsTheStripAndBlocksEveryClick)
{
    strip->onDidStartExport();
    EXPECT_FLOAT_EQ(strip->getAlpha(), 0.4f);
    // A null result means that the strip takes no clicks for itself either, not just that its
    // children are skipped. The point (30, 210) lies in pad 0, which spans y 195 to 254, and (30,
    // 300) lies in the panel area below 262.
    EXPECT_EQ(strip->getComponentAt(30, 210), nullptr); // a pad
    EXPECT_EQ(strip->getComponentAt(30, 300), nullptr); // the side panel

    strip->onDidFinishExport();
    EXPECT_FLOAT_EQ(strip->getAlpha(), 1.0f);
    EXPECT_EQ(strip->getComponentAt(30, 210), &pad(0));
    auto* inPanel = strip->getComponentAt(30, 300);
    auto& master = panels().getMasterStrip();
    // The point may hit a control inside the master strip, so a descendant counts as well as the
    // strip itself.
    EXPECT_TRUE(inPanel == &master || master.isParentOf(inPanel));
}

TEST_F(BeatThumbnailContainerViewTest, ThePollMarksOnlyTheQueuedPad)
{
    // The player's fields are set by hand and the poll is called directly, so the result does not
    // depend on a timer. At beat 1.1 of a four-beat bar 2.9 beats remain, shown as 3, and the
    // blink is on early in the beat. At 3.5 the remaining half beat shows as 1 and the blink is
    // off.
    processor.player.pendingSwitch = 5;
    processor.player.beatPosition = 1.1;
    strip->_pollQueuedPad();
    EXPECT_TRUE(pad(5).isQueued);
    EXPECT_TRUE(pad(5).isQueueBlink);
    EXPECT_EQ(pad(5).queueCountdown, 3);
    EXPECT_FALSE(pad(4).isQueued);

    processor.player.beatPosition = 3.5;
    strip->_pollQueuedPad();
    EXPECT_FALSE(pad(5).isQueueBlink);
    EXPECT_EQ(pad(5).queueCountdown, 1);

    processor.player.pendingSwitch = -1;
    strip->_pollQueuedPad();
    // With -1 no pad is queued, and the poll has to take the marks off the pad it marked earlier,
    // so all pads are checked and not just pad 5.
    for (int i = 0; i < kNumPads; ++i)
        EXPECT_FALSE(pad(i).isQueued || pad(i).isQueueBlink || pad(i).queueCountdown != 0) << i;
}

TEST_F(BeatThumbnailContainerViewTest, TheMenuOpensOnARightClickExceptOnARenderedPad)
{
    // Keeps each menu together with its callback instead of showing it, which lets the test answer
    // a menu later, even after the strip has been destroyed.
    test::HoldingPresenter presenter;
    ScopedMenuPresenter scope(presenter);
    state.setSelectedBeat(2);
    padedits::renamePad(state, 2, "Intro");

    press(2, { 30.0f, 15.0f }, juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ(presenter.shown.size(), 1u);
    // The header counts pads from 1, so index 2 reads as Pad 3, followed by the name in brackets.
    EXPECT_EQ(presenter.shown[0].entries[0].text, "Pad 3 (Intro)");
    EXPECT_TRUE(presenter.shown[0].findItem("Vary")->enabled);
    EXPECT_FALSE(presenter.shown[0].findItem(padmenu::copy)->shortcutText.isEmpty());
    EXPECT_TRUE(delegate.selected.empty());

    // Copy, answered later, fills the clipboard; a dismissal does nothing.
    presenter.callbacks[0](padmenu::copy);
    ASSERT_NE(state.padClipboard, nullptr);
    EXPECT_EQ(state.padClipboard->beat.tracks, state.getBeatSlot(2).tracks);

    juce::TemporaryFile rendered(".wav");
    // An existing file is enough to make the pad count as rendered; four letters of content are
    // not audio, and no test here plays them.
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
    state.renderedBeatFiles[4] = rendered.getFile().getFullPathName();
    strip->onDidRightClickThumbnail(4, {});
    EXPECT_EQ(presenter.shown.size(), 1u);

    // A menu answered after its strip is gone does nothing.
    strip->onDidRightClickThumbnail(3, {});
    ASSERT_EQ(presenter.shown.size(), 2u);
    strip.reset();
    presenter.callbacks[1](padmenu::clear);
    EXPECT_TRUE(padedits::padHasEvents(state, 2));
}

TEST_F(BeatThumbnailContainerViewTest, MenuClearAndPasteAreOneStepEach)
{
    strip->_applyPadMenuResult(2, padmenu::copy);
    strip->_applyPadMenuResult(9, padmenu::paste);
    strip->_applyPadMenuResult(6, padmenu::clear);
    EXPECT_EQ(state.getBeatSlot(9).tracks, state.getBeatSlot(2).tracks);
    EXPECT_FALSE(padedits::padHasEvents(state, 6));
    // The names come newest first, and reading them also undoes the steps. That is why pad 9 is
    // empty again and pad 6 has its events back below. Copy adds no name, so it is not an undo
    // step.
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray({ "Clear pad", "Paste pad" }));
    EXPECT_FALSE(padedits::padHasEvents(state, 9));
    EXPECT_TRUE(padedits::padHasEvents(state, 6));
}

TEST_F(BeatThumbnailContainerViewTest, VaryWritesOneStepAndKeepsHeldAndEmptyPadsAlone)
{
    auto& slot = state.getBeatSlot(2);
    // Spreads hits over all tracks so that a strong variation has plenty to change. Track t starts
    // at step t % 3 and repeats every 3 + t % 4 steps: track 4 gets 1, 4, 7 and so on, track 5
    // gets 2, 6, 10.
    for (int t = 0; t < kNumTracks; ++t)
        for (int s = t % 3; s < kNumSteps; s += 3 + t % 4)
            slot.tracks[(size_t) t].push_back(test::hit(s, 90));
    state.writeBeatsToState();
    // A bit mask with one bit per track; 1 << 4 holds track 4, whose events must come through the
    // variation unchanged.
    state.getProjectState().setProperty(keys::HeldTracks, 1 << 4, nullptr);
    state.undoManager.clearUndoHistory();
    // A copy, not a reference: slot points at the live pad, which the variation is about to
    // rewrite.
    const auto before = slot.tracks;

    // A fixed seed makes the variation the same on each run, so the test cannot fail now and then
    // on an unlucky draw.
    processor.beatGeneration.rng.seed(7);
    strip->_applyPadMenuResult(2, padmenu::varyStrong);
    EXPECT_NE(state.getBeatSlot(2).tracks, before);
    EXPECT_EQ(state.getBeatSlot(2).tracks[4], before[4]);
    EXPECT_EQ(state.undoManager.getUndoDescription(), "RandomiseBeat");

    state.undoManager.clearUndoHistory();
    // Pad 11 is empty, so there is nothing to vary, and no undo step without effect may be left
    // behind.
    strip->_applyPadMenuResult(11, padmenu::varySubtle);
    EXPECT_FALSE(state.undoManager.canUndo());
}

TEST_F(BeatThumbnailContainerViewTest, DraggingAPadOntoAnotherCopiesItAndSelectsTheTarget)
{
    state.setSelectedBeat(0);
    auto& source = pad(2);
    press(2, { 20.0f, 10.0f });
    // The press was at x 20, so 32 is a move of 12 px and still counts as a click. One pixel more
    // starts the drag, and the further move to 60 must not start a second one.
    source.mouseDrag(test::mouseEventAt(source, { 32.0f, 10.0f }));
    EXPECT_TRUE(drags.empty());
    source.mouseDrag(test::mouseEventAt(source, { 33.0f, 10.0f }));
    source.mouseDrag(test::mouseEventAt(source, { 60.0f, 10.0f }));
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].description.toString(), "2");
    EXPECT_EQ(drags[0].source, &source);
    EXPECT_EQ(drags[0].image.getWidth(), source.getWidth());

    auto& target = pad(7);
    const auto details = dragOf(drags[0].description, drags[0].source);
    // A pad refuses itself as a source, so letting go over the pad where the drag began copies
    // nothing.
    EXPECT_FALSE(source.isInterestedInDragSource(details));
    ASSERT_TRUE(target.isInterestedInDragSource(details));
    target.itemDragEnter(details);
    EXPECT_TRUE(target.isDropTarget);
    target.itemDropped(details);
    EXPECT_FALSE(target.isDropTarget);

    // The copy runs on the next turn of the message loop.
    test::drainMessages();
    EXPECT_EQ(state.getBeatSlot(7).tracks, state.getBeatSlot(2).tracks);
    EXPECT_EQ(state.getSelectedBeat(), 7);
    // The drop goes through the pad clipboard, so whatever had been copied before is replaced by
    // the source pad.
    ASSERT_NE(state.padClipboard, nullptr);
    EXPECT_EQ(state.padClipboard->beat.tracks, state.getBeatSlot(2).tracks);
    EXPECT_EQ(state.undoManager.getUndoDescription(), "Paste pad");
}

TEST_F(BeatThumbnailContainerViewTest, OnlyThisStripsPadsAreDropped)
{
    juce::Label text;
    EXPECT_FALSE(pad(7).isInterestedInDragSource(dragOf("2", &text))); // a text drag
    EXPECT_FALSE(pad(7).isInterestedInDragSource(dragOf("3", &pad(2)))); // a description not its own
    EXPECT_FALSE(pad(7).isInterestedInDragSource(dragOf("2", nullptr)));
    // Carries the same index as pad 2 but belongs to no strip. The description matches, so the
    // refusal has to come from checking which component it is.
    BeatThumbnailViewV2 stranger(2, nullptr);
    EXPECT_FALSE(pad(7).isInterestedInDragSource(dragOf("2", &stranger))); // another strip's pad

    // A drop the target refuses never reaches the strip.
    pad(7).itemDropped(dragOf("2", &text));
    test::drainMessages();
    EXPECT_TRUE(padedits::padHasEvents(state, 2));
    EXPECT_FALSE(padedits::padHasEvents(state, 7));
    EXPECT_EQ(state.padClipboard, nullptr);

    // Out-of-range pads from a caller are ignored.
    strip->onDidDropBeat(2, 16);
    strip->onDidDropBeat(-1, 3);
    test::drainMessages();
    EXPECT_EQ(state.padClipboard, nullptr);
}

TEST_F(BeatThumbnailContainerViewTest, RenderedPadsAreNeitherDraggedNorWritten)
{
    juce::TemporaryFile rendered(".wav");
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
    state.renderedBeatFiles[6] = rendered.getFile().getFullPathName();

    strip->onDidStartDraggingThumbnail(6);
    EXPECT_TRUE(drags.empty());

    const auto before = state.getBeatSlot(6).tracks;
    // The copy half and the selection still happen: the clipboard is filled and pad 6 gets
    // selected. The write is what gets refused, so the events stay equal and there is nothing to
    // undo.
    strip->onDidDropBeat(2, 6);
    test::drainMessages();
    EXPECT_EQ(state.getBeatSlot(6).tracks, before);
    EXPECT_EQ(state.getSelectedBeat(), 6);
    ASSERT_NE(state.padClipboard, nullptr);
    EXPECT_FALSE(state.undoManager.canUndo());
}

TEST_F(BeatThumbnailContainerViewTest, RenameCommitsOnReturnAndFocusLossAndCancelsOnEscape)
{
    strip->_applyPadMenuResult(4, padmenu::rename);
    auto* editor = pad(4).renameEditor.get();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getName(), "padName");
    // The editor starts 4 px left of the name area and is 4 px wider, so both end at the same
    // right edge.
    EXPECT_EQ(editor->getBounds(),
              juce::Rectangle<int>(pad(4).getNameArea().getX() - 4, 5, pad(4).getNameArea().getWidth() + 4, 19));
    editor->setText("  Intro  ");
    // The end of the edit is posted rather than run at once, so the editor is not deleted inside
    // its own callback and the pointer stays usable for the next line. After the drain it dangles.
    // The stored name has lost its surrounding spaces.
    editor->onReturnKey();
    editor->onFocusLost(); // a second end while the first is posted does nothing
    test::drainMessages();
    EXPECT_EQ(pad(4).renameEditor, nullptr);
    EXPECT_EQ(padedits::padName(state, 4), "Intro");
    EXPECT_EQ(pad(4).name, "Intro");
    // Reading the names also undoes the rename, so pad 4 has no name again. That is why the
    // cancelled edit below is expected to leave an empty name and not Intro.
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray({ "Rename pad" }));

    strip->_applyPadMenuResult(4, padmenu::rename);
    pad(4).renameEditor->setText("Verse");
    pad(4).renameEditor->onEscapeKey();
    test::drainMessages();
    EXPECT_EQ(padedits::padName(state, 4), "");

    strip->_applyPadMenuResult(4, padmenu::rename);
    pad(4).renameEditor->setText("Verse");
    pad(4).renameEditor->onFocusLost();
    test::drainMessages();
    EXPECT_EQ(padedits::padName(state, 4), "Verse");
}

TEST_F(BeatThumbnailContainerViewTest, ARenameEndedAfterItsStripIsGoneIsSkipped)
{
    strip->_applyPadMenuResult(4, padmenu::rename);
    pad(4).renameEditor->setText("Late");
    pad(4).renameEditor->onReturnKey();
    // Destroys the strip between the posting and the running of the rename. The posted call must
    // notice that its target has gone; a plain pointer captured there would be used after
    // deletion.
    strip.reset();
    test::drainMessages();
    EXPECT_EQ(padedits::padName(state, 4), "");
    EXPECT_FALSE(state.undoManager.canUndo());
}

TEST_F(BeatThumbnailContainerViewTest, ALongNameStartsTheTooltip)
{
    padedits::renamePad(state, 1, "Breakdown with all fills");
    // The name comes before the help text, separated by a line break. A short name such as Hi
    // leaves the tooltip as the plain help text.
    EXPECT_TRUE(pad(1).getTooltip().startsWith("Breakdown with all fills\n"));
    padedits::renamePad(state, 1, "Hi");
    EXPECT_EQ(pad(1).getTooltip(), helpText("pad.body"));
}
} // namespace quillon
