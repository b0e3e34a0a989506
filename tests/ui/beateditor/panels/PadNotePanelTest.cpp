/*
 * Covers the panel that gives a drum pad its MIDI note, either by a click on its keyboard or by
 * learning a played note. A played note goes through the host into the processor, and the panel
 * picks it up at its next tick(), which the tests call by hand in place of the timer. The pick is
 * written to the project, from where it reaches the engine mirror. Who is learning is held in the
 * processor's shared pitchListen code, so the panel must claim it, notice when another view takes
 * it, and release only its own.
 */
#include <gtest/gtest.h>

#include "engine/processor/NoteLearn.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/ProjectStateService.h"
#include "support/GTestPrinters.h"
#include "support/HeadlessHost.h"
#include "support/UndoNames.h"
#include "ui/beateditor/panels/PadNotePanel.h"
#include "ui/beateditor/panels/PadNotes.h"

namespace quillon::test
{
namespace
{
// A pad note panel below the pads of a processor in the headless host, with its notes played
// through the host's MIDI input.
struct PadNoteRig
{
    // Members are built in declaration order, host, project, panel, and each needs the one before
    // it. The history is cleared last, so undo checks see only what a test does.
    PadNoteRig() : project(*host.processor().projectState), panel(host.processor(), project)
    {
        panel.setBounds(0, 0, 452, 82);
        panel.setVisible(true);
        panel.onDone = [this] { ++closed; };
        project.undoManager.clearUndoHistory();
    }

    void play(int note, bool on) { host.playNote(note, on); }

    // 0 means that nobody learns. A pad's code is 0x200 plus its index and a track's is 0x100 plus
    // its index, so pad 2 gives 0x202.
    int listenCode() { return host.processor().pitchListen.load(); }

    HeadlessHost host;
    ProjectStateService& project;
    PadNotePanel panel;
    int closed = 0;
};
} // namespace

TEST(PadNotePanel, NotesPlayedWhileLearningEachAssignAsAnUnnamedStepAndLearningGoesOn)
{
    PadNoteRig rig;
    rig.panel.openForPad(2);
    EXPECT_EQ(rig.listenCode(), 0x202);
    EXPECT_TRUE(rig.panel.learnButton.getToggleState());

    rig.play(40, true);
    rig.panel.tick();
    EXPECT_EQ(rig.project.getBeatPitch(2), 40);
    EXPECT_EQ(rig.host.processor().engineMirror.padNotes[2].load(), 40) << "the engine follows";
    // The release and the tick after it must not assign anything or end learning; the next key is
    // learned without another click on the button.
    rig.play(40, false);
    rig.panel.tick();
    rig.play(41, true);
    rig.panel.tick();
    rig.panel.tick(); // the key is still held: nothing more happens
    rig.play(41, false);
    rig.panel.tick();

    EXPECT_EQ(rig.project.getBeatPitch(2), 41);
    EXPECT_EQ(rig.panel.keyboard.getSelectedNote(), 41);
    EXPECT_TRUE(rig.panel.isLearning());
    EXPECT_EQ(rig.listenCode(), 0x202);
    EXPECT_TRUE(rig.panel.resetAllButton.isEnabled());
    // Two notes leave two undo steps, both with an empty name; the held key's extra tick added
    // none.
    EXPECT_EQ(undoAllNames(rig.project.undoManager), (juce::StringArray { "", "" }));
}

TEST(PadNotePanel, ANoteHeldWhenThePanelOpensIsNotAssigned)
{
    PadNoteRig rig;
    // The key goes down before the panel opens, so its note-on is already old when learning starts
    // and pad 2 keeps its default, 36 + 2 = 38.
    rig.play(45, true);
    rig.panel.openForPad(2);
    rig.panel.tick();
    rig.panel.tick();
    EXPECT_EQ(rig.project.getBeatPitch(2), 38);

    // No tick runs between the release and the new note-on, so the new note has to be found
    // without the panel ever having seen the key up.
    rig.play(45, false);
    rig.play(47, true);
    rig.panel.tick();
    EXPECT_EQ(rig.project.getBeatPitch(2), 47) << "only the next note-on counts";
}

TEST(PadNotePanel, TheSamePadClosesThePanelAndAnotherPadMovesItAndRestartsLearning)
{
    PadNoteRig rig;
    rig.panel.openForPad(2);
    rig.panel.learnButton.onClick(); // learning off
    EXPECT_FALSE(rig.panel.isLearning());
    EXPECT_EQ(rig.listenCode(), 0);

    // Opening for another pad moves the open panel: onDone is not called, and learning starts
    // again although it had been switched off.
    rig.panel.openForPad(4);
    EXPECT_EQ(rig.panel.getPad(), 4);
    EXPECT_TRUE(rig.panel.isLearning());
    EXPECT_EQ(rig.listenCode(), 0x204);
    EXPECT_EQ(rig.panel.keyboard.getSelectedNote(), 40);
    EXPECT_EQ(rig.closed, 0);

    // The same call for the pad already shown works as a toggle and closes the panel; pad -1 means
    // closed.
    rig.panel.openForPad(4);
    EXPECT_EQ(rig.panel.getPad(), -1);
    EXPECT_FALSE(rig.panel.isLearning());
    EXPECT_FALSE(rig.panel.learnButton.getToggleState());
    EXPECT_EQ(rig.listenCode(), 0);
    EXPECT_EQ(rig.closed, 1);

    rig.panel.close();
    EXPECT_EQ(rig.closed, 1) << "a closed panel does not close again";
}

TEST(PadNotePanel, AKeyClickAssignsItsNoteAndEndsLearning)
{
    PadNoteRig rig;
    rig.panel.openForPad(2);
    rig.panel.keyboard.onNoteDown(38); // the pad's own note
    EXPECT_FALSE(rig.project.undoManager.canUndo());
    EXPECT_FALSE(rig.panel.isLearning()) << "a click ends learning even when the note stays";

    // Learning is switched on again so that the second click shows a changed note ending it too.
    rig.panel.learnButton.onClick();
    EXPECT_EQ(rig.listenCode(), 0x202);
    rig.panel.keyboard.onNoteDown(50);
    EXPECT_EQ(rig.project.getBeatPitch(2), 50);
    EXPECT_EQ(rig.panel.keyboard.getSelectedNote(), 50);
    EXPECT_FALSE(rig.panel.isLearning());
    EXPECT_FALSE(rig.panel.learnButton.getToggleState());
    EXPECT_EQ(rig.listenCode(), 0);

    rig.play(60, true);
    rig.panel.tick();
    EXPECT_EQ(rig.project.getBeatPitch(2), 50) << "no longer learning";
}

TEST(PadNotePanel, ATrackLearnStartedElsewhereEndsThePanelsLearningAndKeepsRunning)
{
    PadNoteRig rig;
    rig.panel.openForPad(2);
    // The code stays in pitchListen after this temporary NoteLearn is gone, so it stands for a
    // learn started by another view. The panel finds out only at its next tick.
    NoteLearn(rig.host.processor().pitchListen, rig.host.processor().lastNoteOn).start(NoteLearn::trackCode(3));

    rig.panel.tick();
    EXPECT_FALSE(rig.panel.isLearning());
    EXPECT_FALSE(rig.panel.learnButton.getToggleState());
    EXPECT_EQ(rig.listenCode(), 0x103) << "the other view's learn is left alone";

    rig.play(52, true);
    rig.panel.tick();
    EXPECT_EQ(rig.project.getBeatPitch(2), 38);

    // Closing must compare the code before clearing it; writing 0 blindly would stop the track's
    // learn.
    rig.panel.close();
    EXPECT_EQ(rig.listenCode(), 0x103);
}

TEST(PadNotePanel, ResetAllIsEnabledOnlyOffTheDefaultMapAndOneUndoRestoresEveryPad)
{
    PadNoteRig rig;
    rig.panel.openForPad(0);
    EXPECT_FALSE(rig.panel.resetAllButton.isEnabled());

    // One pad is changed directly in the project and one through the panel, so the reset has to
    // cover pads the panel is not showing.
    rig.project.setBeatPitch(5, 70);
    rig.panel.keyboard.onNoteDown(60);
    EXPECT_TRUE(rig.panel.resetAllButton.isEnabled());

    rig.panel.resetAllButton.onClick();
    EXPECT_TRUE(rig.project.isDefaultPadMapping());
    EXPECT_FALSE(rig.panel.resetAllButton.isEnabled());
    EXPECT_EQ(rig.panel.keyboard.getSelectedNote(), 36);
    EXPECT_EQ(rig.host.processor().engineMirror.padNotes[5].load(), 41);

    // A single undo brings back both pads, in the project and in the engine mirror.
    rig.project.undoManager.undo();
    EXPECT_EQ(rig.project.getBeatPitch(0), 60);
    EXPECT_EQ(rig.project.getBeatPitch(5), 70);
    EXPECT_EQ(rig.host.processor().engineMirror.padNotes[0].load(), 60);
    EXPECT_EQ(rig.host.processor().engineMirror.padNotes[5].load(), 70);
    // The undo went past the panel, so the button's state is refreshed by the tick.
    rig.panel.tick();
    EXPECT_TRUE(rig.panel.resetAllButton.isEnabled()) << "the timer follows the map";
}

TEST(PadNotePanel, ANoteAnotherPadUsesMayBeAssignedAndIsDotted)
{
    PadNoteRig rig;
    rig.panel.openForPad(2);
    rig.panel.keyboard.onNoteDown(42); // pad 6's note
    EXPECT_EQ(rig.project.getBeatPitch(2), 42);
    EXPECT_EQ(rig.project.getBeatPitch(6), 42);

    // Marked notes are those of the other pads. From pad 6's side, 42 is marked because pad 2 now
    // has it too.
    rig.panel.openForPad(6);
    EXPECT_EQ(rig.panel.keyboard.getSelectedNote(), 42);
    EXPECT_EQ(rig.panel.keyboard.getMarkedNotes().count(42), 1u) << "pad 2 shares the note";
    EXPECT_EQ(rig.panel.keyboard.getMarkedNotes().count(38), 0u) << "nobody has pad 2's old note";
}

TEST(PadNotePanel, RangeLabelAndOctaveButtons)
{
    PadNoteRig rig;
    rig.panel.setBounds(0, 0, 160, 82); // a one-octave keyboard
    rig.panel.openForPad(0);
    // The expected text is split into two literals because a hex escape takes in all hex digits
    // that follow it, and B and 1 are both hex digits.
    EXPECT_EQ(noteRangeText(rig.panel.keyboard.getFirstNote(), rig.panel.keyboard.getOctaveCount()),
              juce::String::fromUTF8("C1\xe2\x80\x93"
                                     "B1"));
    // The first note moves by 12 a click: 36 to 48, then back through 36 to 24.
    rig.panel.octaveUpButton.onClick();
    EXPECT_EQ(rig.panel.keyboard.getFirstNote(), 48);
    EXPECT_EQ(rig.panel.keyboard.getSelectedNote(), 36) << "scrolling changes no note";
    rig.panel.octaveDownButton.onClick();
    rig.panel.octaveDownButton.onClick();
    EXPECT_EQ(rig.panel.keyboard.getFirstNote(), 24);
}

TEST(PadNotePanel, EscClosesAnOpenPanelOnlyWithoutModifiersAndHidingClosesIt)
{
    PadNoteRig rig;
    const juce::KeyPress esc(juce::KeyPress::escapeKey);
    EXPECT_FALSE(rig.panel.keyPressed(esc)) << "nothing open";

    rig.panel.openForPad(3);
    // With Shift held the key is not consumed, so it stays available to other handlers and the
    // panel stays open.
    EXPECT_FALSE(rig.panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ(rig.panel.getPad(), 3);
    EXPECT_TRUE(rig.panel.keyPressed(esc));
    EXPECT_EQ(rig.panel.getPad(), -1);
    EXPECT_EQ(rig.listenCode(), 0);

    rig.panel.openForPad(3);
    rig.panel.setVisible(false);
    EXPECT_EQ(rig.panel.getPad(), -1);
    // One close came from Esc and one from hiding; both report through onDone.
    EXPECT_EQ(rig.closed, 2);
}

TEST(PadNotePanel, DestroyingAnOpenPanelGivesItsLearnBack)
{
    PadNoteRig rig;
    {
        PadNotePanel other(rig.host.processor(), rig.project);
        other.openForPad(7);
        EXPECT_EQ(rig.listenCode(), 0x207);
    }
    EXPECT_EQ(rig.listenCode(), 0);
}
} // namespace quillon::test
