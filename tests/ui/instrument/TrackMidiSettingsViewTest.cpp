/*
 * Drives the MIDI settings of one track on a processor in a headless host, and checks the note and
 * channel stored in the project and the note commands in the queue. A key press sets the track's
 * pitch and sends a note-on; its note-off follows on the same channel even after the channel or
 * the track shown has changed. A note-off refused by a full queue is kept and retried from the
 * timer, which also polls for learned notes. The tests call timerCallback themselves instead of
 * waiting for it.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/ProjectStateService.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "ui/instrument/TrackMidiSettingsView.h"

namespace quillon::test
{
namespace
{
struct SentNote
{
    int kind, channel, note;
    bool operator==(const SentNote& o) const { return kind == o.kind && channel == o.channel && note == o.note; }
};

void PrintTo(const SentNote& n, std::ostream* os)
{
    *os << (n.kind == EngineCommand::MidiNoteOn ? "on " : "off ") << n.note << " ch " << n.channel;
}

constexpr int on = EngineCommand::MidiNoteOn, off = EngineCommand::MidiNoteOff;

// The MIDI settings of KICK (routed to MIDI output on channel 10) on a processor in the headless
// host. Notes are read straight from the processor's command queue.
struct MidiSettingsRig
{
    MidiSettingsRig() : project(*host.processor().projectState), view(host.processor(), project)
    {
        project.setTrackMidiRouted(0, true);
        project.setTrackMidiChannel(0, 10);
        project.setTrackMidiRouted(5, true);
        // The layout test counts on this size: a keyboard 440 wide leaves 2 pixels on each side of
        // 444, and 90 high from y = 64 it ends at 154.
        view.setBounds(0, 0, 444, 154);
        view.setVisible(true);
        view.setTrack(0);
        // Throws away what the set-up queued, as the next line does with the undo history, so that
        // a test sees only what it caused itself.
        sentNotes();
        project.undoManager.clearUndoHistory();
    }

    // Empties the whole queue but returns only the note commands, so a call also makes room again
    // after fillQueue.
    std::vector<SentNote> sentNotes()
    {
        std::vector<SentNote> notes;
        EngineCommand command;
        while (host.processor().engineHost.commandQueue.tryDequeue(command))
        {
            if (command.kind == on || command.kind == off)
                notes.push_back({ command.kind, command.midiChannel, command.midiNote });
            // A dequeued command can own objects, so it is released here whatever its kind; only
            // plain numbers were copied into notes.
            freeOwnedObjects(command);
        }
        return notes;
    }

    void fillQueue()
    {
        for (;;)
        {
            auto filler = EngineCommand::make(EngineCommand::ResetStepStates);
            // A refusal means the queue is full. The filler is of a kind sentNotes skips, so it
            // does not show up among the compared notes.
            if (! host.processor().pushCommand(filler))
                break;
        }
    }

    static void click(juce::Button& button)
    {
        // triggerClick only posts the click; the handler runs when the message loop is drained.
        button.triggerClick();
        drainMessages();
    }

    // The order matters: project is bound to the processor's state, and the view uses both.
    // Members are destroyed in reverse, so the view goes while the processor that takes its last
    // note-offs still exists.
    HeadlessHost host;
    ProjectStateService& project;
    TrackMidiSettingsView view;
};
} // namespace

TEST(TrackMidiSettingsView, AKeySetsTheNoteAndSoundsItAndItsNoteOffFollowsItsNoteOnsChannel)
{
    MidiSettingsRig rig;
    EXPECT_EQ(rig.view.channelSlider.getValue(), 10.0);
    EXPECT_EQ(rig.view.noteLabel.getText(), "C1") << "KICK starts on 36";

    rig.view.keyboard.onNoteDown(38);
    EXPECT_EQ(rig.project.getTrackPitch(0), 38);
    EXPECT_EQ(rig.view.noteLabel.getText(), "D1");
    EXPECT_EQ(rig.view.keyboard.getSelectedNote(), 38);
    EXPECT_EQ(rig.sentNotes(), (std::vector<SentNote> { { on, 10, 38 } }));

    rig.view.channelSlider.setValue(5.0, juce::sendNotificationSync);
    EXPECT_EQ(rig.project.getTrackMidiChannel(0), 5);
    rig.view.keyboard.onNoteUp(38);
    EXPECT_EQ(rig.sentNotes(), (std::vector<SentNote> { { off, 10, 38 } })) << "where its note-on went";

    rig.view.keyboard.onNoteDown(36);
    rig.view.keyboard.onNoteUp(36);
    EXPECT_EQ(rig.sentNotes(), (std::vector<SentNote> { { on, 5, 36 }, { off, 5, 36 } }));
    EXPECT_FALSE(rig.project.undoManager.canUndo()) << "notes and channels stay out of the undo history";

    // The processor puts them into its MIDI output.
    rig.view.keyboard.onNoteDown(40);
    // One block makes the processor take the queued note-on and write it to its MIDI output, on
    // the channel 5 set above.
    const auto midi = rig.host.processBlock(rig.host.blockSize());
    ASSERT_EQ(midi.getNumEvents(), 1);
    const auto message = (*midi.begin()).getMessage();
    EXPECT_TRUE(message.isNoteOn());
    EXPECT_EQ(message.getChannel(), 5);
    EXPECT_EQ(message.getNoteNumber(), 40);
}

TEST(TrackMidiSettingsView, XRestoresTheDefaultNoteSilentlyAndTypedChannelsAreClamped)
{
    MidiSettingsRig rig;
    rig.view.setTrack(5);
    rig.project.setTrackPitch(5, 60);
    // Shown again because the pitch was changed on the project and not through the view. Note 60
    // reads C3 here, with 36 as C1.
    rig.view.setTrack(5);
    EXPECT_EQ(rig.view.noteLabel.getText(), "C3");

    MidiSettingsRig::click(rig.view.resetButton);
    EXPECT_EQ(rig.project.getTrackPitch(5), 46) << "O HAT";
    EXPECT_EQ(rig.view.noteLabel.getText(), "A#1");
    EXPECT_TRUE(rig.sentNotes().empty());

    juce::Label* box = nullptr;
    // The slider's text box is a child label, so it is found by its type; typing is then imitated
    // by setting its text with a notification.
    for (auto* child : rig.view.channelSlider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            box = label;
    ASSERT_NE(box, nullptr);
    struct Case
    {
        const char* typed;
        int channel;
    };
    // Numbers end up within 1 to 16, so 0 and -4 become 1 and 99 becomes 16. Leading digits count,
    // so 12abc gives 12, and text without digits falls to 1.
    for (const auto& c : { Case { "7", 7 }, Case { "0", 1 }, Case { "99", 16 }, Case { "12abc", 12 }, Case { "abc", 1 },
                           Case { "-4", 1 } })
    {
        box->setText(c.typed, juce::sendNotificationSync);
        EXPECT_EQ(rig.project.getTrackMidiChannel(5), c.channel) << c.typed;
        EXPECT_EQ(rig.view.channelSlider.getTextFromValue(rig.view.channelSlider.getValue()), juce::String(c.channel));
    }
}

TEST(TrackMidiSettingsView, LearningTakesEveryNotePlayedAndEndsWhenAnotherViewTakesTheTarget)
{
    MidiSettingsRig rig;
    MidiSettingsRig::click(rig.view.learnButton);
    EXPECT_TRUE(rig.view.isLearning());
    EXPECT_EQ(rig.host.processor().pitchListen.load(), 0x100);
    EXPECT_TRUE(rig.view.isTimerRunning());

    rig.host.playNote(50, true);
    // Collects the 50 played so far. Learning goes on after it, so the later 43 replaces it in the
    // track.
    rig.view.timerCallback();
    rig.host.playNote(50, false);
    rig.host.playNote(43, true);
    rig.view.timerCallback();
    EXPECT_EQ(rig.project.getTrackPitch(0), 43);
    EXPECT_EQ(rig.view.noteLabel.getText(), "G1");
    EXPECT_TRUE(rig.view.isLearning());

    rig.host.processor().pitchListen.store(0x203); // the pad note panel starts learning
    rig.view.timerCallback();
    EXPECT_FALSE(rig.view.isLearning());
    EXPECT_FALSE(rig.view.learnButton.getToggleState());
    EXPECT_EQ(rig.host.processor().pitchListen.load(), 0x203) << "the other view's learning goes on";
    EXPECT_FALSE(rig.view.isTimerRunning());

    // Learning again, then another track shown while a key is held: both end.
    MidiSettingsRig::click(rig.view.learnButton);
    rig.view.keyboard.onNoteDown(37);
    // Drops the note-on of 37, which leaves only the note-off that setTrack has to send, on the
    // channel 10 where the note began.
    rig.sentNotes();
    rig.view.setTrack(5);
    EXPECT_EQ(rig.host.processor().pitchListen.load(), 0);
    EXPECT_FALSE(rig.view.isLearning());
    EXPECT_EQ(rig.sentNotes(), (std::vector<SentNote> { { off, 10, 37 } }));
    EXPECT_EQ(rig.view.heldNote, -1);
}

TEST(TrackMidiSettingsView, ANoteOffTheFullQueueRefusedArrivesLater)
{
    MidiSettingsRig rig;
    rig.view.keyboard.onNoteDown(36);
    // The note-on got in before the queue filled up, so it is the note-off that finds no room.
    rig.fillQueue();
    rig.view.keyboard.onNoteUp(36);
    EXPECT_TRUE(rig.view.isTimerRunning()) << "the timer retries it";
    EXPECT_EQ(rig.sentNotes(), (std::vector<SentNote> { { on, 10, 36 } }));

    rig.view.timerCallback();
    EXPECT_EQ(rig.sentNotes(), (std::vector<SentNote> { { off, 10, 36 } }));
    EXPECT_FALSE(rig.view.isTimerRunning());

    // A key pressed while a refused note-off waits: the note-off goes first, so it never ends the
    // new note.
    rig.view.keyboard.onNoteDown(36);
    rig.fillQueue();
    rig.view.keyboard.onNoteUp(36);
    // Makes room without a timer call, so the note-off of the first press is still waiting when
    // the key goes down again.
    rig.sentNotes();
    rig.view.keyboard.onNoteDown(36);
    EXPECT_EQ(rig.sentNotes(), (std::vector<SentNote> { { off, 10, 36 }, { on, 10, 36 } }));
    rig.view.keyboard.onNoteUp(36);
    rig.sentNotes();

    // Refused again, then the view hides: the note-off goes out as soon as there is room.
    rig.view.keyboard.onNoteDown(36);
    rig.fillQueue();
    rig.view.setVisible(false);
    EXPECT_EQ(rig.sentNotes(), (std::vector<SentNote> { { on, 10, 36 } }));
    rig.view.timerCallback();
    EXPECT_EQ(rig.sentNotes(), (std::vector<SentNote> { { off, 10, 36 } }));

    // On destruction with room in the queue.
    {
        TrackMidiSettingsView second(rig.host.processor(), rig.project);
        second.setTrack(0);
        second.keyboard.onNoteDown(41);
        rig.fillQueue();
        second.keyboard.onNoteUp(41);
        // Empties the queue before the closing brace, so the note-off sent on destruction has
        // room.
        rig.sentNotes();
    }
    EXPECT_EQ(rig.sentNotes(), (std::vector<SentNote> { { off, 10, 41 } }));
}

TEST(TrackMidiSettingsView, OctaveArrowsScrollTheKeyboardAndStopAtTheEnds)
{
    MidiSettingsRig rig;
    const int first = rig.view.keyboard.getFirstNote();
    MidiSettingsRig::click(rig.view.octaveUpButton);
    EXPECT_EQ(rig.view.keyboard.getFirstNote(), first + 12);
    EXPECT_EQ(rig.project.getTrackPitch(0), 36) << "the note stays";
    // Twelve octaves are 144 semitones, more than the 128 MIDI notes, so the clicks reach the
    // bottom from any start.
    for (int i = 0; i < 12; ++i)
        MidiSettingsRig::click(rig.view.octaveDownButton);
    EXPECT_EQ(rig.view.keyboard.getFirstNote(), 0);

    // The layout: the keyboard fills what is below the knob row.
    EXPECT_EQ(rig.view.keyboard.getBounds(), juce::Rectangle<int>(2, 64, 440, 90));
    EXPECT_EQ(rig.view.learnButton.getRight() - rig.view.resetButton.getX(), 198);
}
} // namespace quillon::test
