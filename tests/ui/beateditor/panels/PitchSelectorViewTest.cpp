/*
 * Exercises the pitch selector at three levels: the view alone, the container that closes it on a
 * press outside, and the root view that opens it for a track row's button. A note from a key
 * click, a reset or a held MIDI key is written to the project, and the label and button text
 * follow. As with the pad panel, learning is claimed through the processor's pitchListen code; it
 * has to be started before the view ticks and released on close only if it is still the selector's
 * own. Closing happens inside a mouse handler, so the order of release, removal, callback and
 * deletion is checked too.
 */
#include <gtest/gtest.h>

#include "engine/processor/NoteLearn.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/ProjectStateService.h"
#include "support/DeletionWatch.h"
#include "support/GTestPrinters.h"
#include "support/GeometryPrinters.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/RecordingProjectListener.h"
#include "ui/beateditor/PitchSelectorComponent.h"
#include "ui/beateditor/panels/PitchSelectorContainerView.h"
#include "ui/editor/root/RootViewV2.h"
#include "ui/shell/widgets/HiddenWatcher.h"

namespace quillon::test
{
namespace
{
// A returned view refers to this rig's processor and project, so the rig has to outlive it.
struct SelectorRig
{
    SelectorRig() : project(*host.processor().projectState) {}

    std::unique_ptr<PitchSelectorView> open(PitchSelectorView::Mode mode, int index, std::set<int> refused = {})
    {
        // The same code starts the learn and is handed to the view, which lets the view tell its
        // own learn from a foreign one. Index 3 gives 0x103.
        const int code = index | 0x100;
        NoteLearn(host.processor().pitchListen, host.processor().lastNoteOn).start(code);
        auto view =
            std::make_unique<PitchSelectorView>(host.processor(), project, mode, index, std::move(refused), code);
        view->setBounds(0, 0, pitchSelectorWidth, pitchSelectorHeight);
        return view;
    }

    void play(int note, bool on) { host.playNote(note, on, 90); }

    HeadlessHost host;
    ProjectStateService& project;
};

// Serves as both the anchor component and the receiver of the close callback, which is why the
// root view gets it twice.
struct PitchButton : public juce::Component,
                     public PitchSelectorComponent
{
    void onDidClosePitchSelector() override { ++closed; }
    int closed = 0;
};
} // namespace

TEST(PitchSelectorView, KeyClicksAndResetSetTheTracksPitchAndTheCurrentNoteAddsNothing)
{
    SelectorRig rig;
    auto view = rig.open(PitchSelectorView::Mode::track, 3);
    EXPECT_EQ(view->getCurrentNote(), 39);
    EXPECT_EQ(view->noteLabel.getText(), juce::String("D#1"));
    EXPECT_EQ(view->keyboard.getOctaveCount(), 1);

    RecordingProjectListener listener(rig.project);
    // 39 is already the track's note, so the click must not cause a change notification.
    view->keyboard.onNoteDown(39);
    EXPECT_EQ(listener.count("onDidChangeTrackPitch(3,39)"), 0);
    EXPECT_FALSE(rig.project.undoManager.canUndo());

    view->keyboard.onNoteDown(44);
    EXPECT_EQ(rig.project.getTrackPitch(3), 44);
    EXPECT_EQ(view->noteLabel.getText(), juce::String("G#1"));
    EXPECT_EQ(view->keyboard.getSelectedNote(), 44);

    view->reset();
    EXPECT_EQ(rig.project.getTrackPitch(3), 39) << "CLAP's drum note";
    auto cabasa = rig.open(PitchSelectorView::Mode::track, 11);
    // The pitch is changed behind the open view; its reset must still write 69 and bring the label
    // along.
    rig.project.setTrackPitch(11, 80);
    cabasa->resetButton.onClick();
    EXPECT_EQ(rig.project.getTrackPitch(11), 69);
    EXPECT_EQ(cabasa->noteLabel.getText(), juce::String("A3"));
    EXPECT_FALSE(rig.project.undoManager.canUndo()) << "track pitches are not undoable";
}

TEST(PitchSelectorView, PadModeSetsThePadsNote)
{
    SelectorRig rig;
    auto view = rig.open(PitchSelectorView::Mode::pad, 4);
    EXPECT_EQ(view->getCurrentNote(), 40);
    view->keyboard.onNoteDown(70);
    EXPECT_EQ(rig.project.getBeatPitch(4), 70);
    view->reset();
    // Pads have their own reset notes: 36 + 4 = 40 here, where track 4 would give 42.
    EXPECT_EQ(rig.project.getBeatPitch(4), 40);
}

TEST(PitchSelectorView, AHeldMidiKeySetsTheNoteOnceAndAForeignLearnIsIgnored)
{
    SelectorRig rig;
    auto view = rig.open(PitchSelectorView::Mode::track, 0);
    RecordingProjectListener listener(rig.project);

    view->tick();
    EXPECT_EQ(rig.project.getTrackPitch(0), 36) << "no note played yet";
    rig.play(50, true);
    // Four ticks pass while the key is held, yet the listener must see a single change.
    for (int i = 0; i < 4; ++i)
        view->tick();
    rig.play(50, false);
    view->tick();
    EXPECT_EQ(rig.project.getTrackPitch(0), 50);
    EXPECT_EQ(view->getCurrentNote(), 50);
    EXPECT_EQ(listener.count("onDidChangeTrackPitch(0,50)"), 1);

    // This overwrites the view's own code in pitchListen, so the view has to compare codes before
    // it takes a played note.
    NoteLearn(rig.host.processor().pitchListen, rig.host.processor().lastNoteOn).start(0x205);
    rig.play(60, true);
    view->tick();
    EXPECT_EQ(rig.project.getTrackPitch(0), 50) << "another view holds the learn";
}

TEST(PitchSelectorView, ARefusedNoteKeepsTheLabelAndTheKeyboard)
{
    SelectorRig rig;
    // The set holds the notes the view must refuse. 40 is in it, so the project, label and
    // keyboard all stay on 38.
    auto view = rig.open(PitchSelectorView::Mode::track, 2, { 40 });
    view->keyboard.onNoteDown(40);
    EXPECT_EQ(rig.project.getTrackPitch(2), 38);
    EXPECT_EQ(view->getCurrentNote(), 38);
    EXPECT_EQ(view->noteLabel.getText(), juce::String("D1"));
    EXPECT_EQ(view->keyboard.getSelectedNote(), 38);
}

TEST(PitchSelectorView, OctaveButtonsScrollWithoutChangingTheNoteAndStopAtTheTop)
{
    SelectorRig rig;
    auto view = rig.open(PitchSelectorView::Mode::track, 0);
    EXPECT_EQ(view->keyboard.getFirstNote(), 36);
    view->octaveUpButton.onClick();
    EXPECT_EQ(view->keyboard.getFirstNote(), 48);
    EXPECT_EQ(rig.project.getTrackPitch(0), 36);

    // Selecting a note outside the shown octave scrolls to it: 110 lies in the octave that starts
    // at 108.
    view->keyboard.setSelectedNote(110);
    EXPECT_EQ(view->keyboard.getFirstNote(), 108);
    view->octaveUpButton.onClick();
    // The next octave would run from 120 to 131, past the last MIDI note, 127.
    EXPECT_EQ(view->keyboard.getFirstNote(), 108) << "the highest full octave";
}

TEST(PitchSelectorContainerView, AnOutsidePressReleasesOnlyItsOwnLearnAndCallsOnCloseLast)
{
    for (const bool foreignLearn : { false, true })
    {
        SCOPED_TRACE(foreignLearn ? "another view learns" : "own learn");
        SelectorRig rig;
        auto& listen = rig.host.processor().pitchListen;
        juce::Component root;
        root.setBounds(0, 0, 600, 400);
        // The code matches the one open() uses for track 4, so the container can recognise the
        // learn as its own.
        auto container = std::make_unique<PitchSelectorContainerView>(rig.host.processor(), 0x104);
        container->setBounds(root.getLocalBounds());
        root.addAndMakeVisible(*container);
        container->showSelector(rig.open(PitchSelectorView::Mode::track, 4), { 100, 100, 151, 110 });
        // Replacing the code after the selector is shown imitates another view taking over;
        // closing must then leave 0x20a in place.
        if (foreignLearn)
            NoteLearn(listen, rig.host.processor().lastNoteOn).start(0x20a);

        int closes = 0;
        // By the time this callback runs, listening has stopped, the container has left its parent
        // and its own learn is released. It then destroys the container, so the mouse handler that
        // called it must not touch a member afterwards.
        container->onClose = [&] {
            ++closes;
            EXPECT_FALSE(container->getSelector()->isListening()) << "a closed selector learns no more notes";
            EXPECT_EQ(container->getParentComponent(), nullptr) << "removed before onClose";
            EXPECT_EQ(listen.load(), foreignLearn ? 0x20a : 0) << "released before onClose";
            container.reset();
        };

        // The panel covers x 100 to 251 and y 100 to 210, so this press is inside it and the later
        // one at 10, 10 is outside.
        container->mouseDown(mouseEventAt(*container, { 150.0f, 150.0f }));
        EXPECT_EQ(closes, 0) << "a press inside the panel";
        EXPECT_TRUE(container->getSelector()->isListening());
        ASSERT_NE(container, nullptr);
        container->mouseDown(mouseEventAt(*container, { 10.0f, 10.0f }));
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(container, nullptr);
        EXPECT_EQ(listen.load(), foreignLearn ? 0x20a : 0);
    }
}

TEST(PitchSelectorRootView, TheTrackPitchDelegateOpensTheSelectorBesideTheAnchorAndAClickOutsideClosesIt)
{
    HeadlessHost host;
    auto& project = *host.processor().projectState;
    RootViewV2 root(host.processor(), project);
    root.setBounds(0, 0, 1074, 563);
    PitchButton button;
    root.addAndMakeVisible(button);
    button.setBounds(1000, 20, 20, 16);

    root.onDidSelectTrackPitch(5, &button, &button);
    auto* container = dynamic_cast<PitchSelectorContainerView*>(root._pitchSelector.get());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getParentComponent(), &root);
    EXPECT_EQ(container->getBounds(), root.getLocalBounds());
    ASSERT_NE(container->getSelector(), nullptr);
    // The right side would need 1020 + 4 + 151 = 1175, more than 1074, so x is 1000 - 4 - 151 =
    // 845. Centre 28 minus 55 is negative, so y is 0.
    EXPECT_EQ(container->getSelector()->getBounds(), juce::Rectangle<int>(845, 0, 151, 110)) << "left, at the top";
    EXPECT_EQ(container->getSelector()->getCurrentNote(), 46);
    EXPECT_EQ(host.processor().pitchListen.load(), 0x105);

    // A second opening replaces the first without closing the button.
    root.onDidSelectTrackPitch(6, &button, &button);
    auto* second = dynamic_cast<PitchSelectorContainerView*>(root._pitchSelector.get());
    ASSERT_NE(second, nullptr);
    // The first container has been replaced, so its old pointer serves only as an address to look
    // up among the children and is not dereferenced.
    EXPECT_EQ(root.getIndexOfChildComponent(container), -1);
    EXPECT_EQ(button.closed, 0);
    EXPECT_EQ(host.processor().pitchListen.load(), 0x106);

    // The root view clears its pointer at once but leaves the deletion to the message loop,
    // because the container's mouseDown is still on the call stack. The watch tells these two
    // moments apart.
    watchDeletion(second);
    second->mouseDown(mouseEventAt(*second, { 10.0f, 400.0f }));
    EXPECT_EQ(button.closed, 1);
    EXPECT_EQ(root.getIndexOfChildComponent(second), -1);
    EXPECT_EQ(host.processor().pitchListen.load(), 0);
    EXPECT_EQ(root._pitchSelector, nullptr);
    EXPECT_FALSE(watchedObjectDeleted()) << "not inside its own mouse handler";
    drainMessages();
    EXPECT_TRUE(watchedObjectDeleted());
}
// The whole way in the window: a track row's pitch button, the beat editor, the root view's
// selector, the pick written to the project and shown on the button, and the close.
TEST(PitchSelectorRootView, ATrackRowsPitchButtonOpensTheSelectorAndShowsWhatItPicks)
{
    HeadlessHost host;
    auto& project = *host.processor().projectState;
    RootViewV2 root(host.processor(), project);
    root.setBounds(0, 0, 1074, 563);
    root.setVisible(true);
    // Rows run from the last track to the first, so track 3 is counted from the end; the assertion
    // below confirms the right row before anything else uses it.
    auto& row = *root._beatEditor.rows[(size_t) (kNumTracks - 1 - 3)];
    auto& button = row.pitchButton;
    ASSERT_EQ(row.track, 3);
    EXPECT_TRUE(HiddenWatcher::isShownOnScreen(button));
    EXPECT_EQ(button.getButtonText(), "D#1") << "the track's note, 39";
    // Both areas are converted to root coordinates, since the button and the row need not share a
    // parent.
    const auto buttonArea = root.getLocalArea(&button, button.getLocalBounds());
    const auto rowArea = root.getLocalArea(&row, row.getLocalBounds());
    EXPECT_LT(buttonArea.getRight(), rowArea.getX()) << "beside the row, over none of its controls";
    EXPECT_EQ(buttonArea.getCentreY(),
              root.getLocalArea(&row.nameButton, row.nameButton.getLocalBounds()).getCentreY());

    // triggerClick posts the click instead of running it, so the messages have to be drained
    // before the selector exists.
    button.triggerClick();
    drainMessages();
    auto* container = dynamic_cast<PitchSelectorContainerView*>(root._pitchSelector.get());
    ASSERT_NE(container, nullptr) << "the click opens the selector";
    EXPECT_EQ(container->getParentComponent(), &root);
    ASSERT_NE(container->getSelector(), nullptr);
    const auto panel = container->getSelector()->getBounds();
    // There is room on this side, so the panel sits 4 to the right of the button, unlike the test
    // above where it had to go left.
    EXPECT_EQ(panel.getX(), buttonArea.getRight() + 4) << "right of the button";
    EXPECT_EQ(panel.getCentreY(), buttonArea.getCentreY());
    EXPECT_EQ(container->getSelector()->getCurrentNote(), 39);
    EXPECT_EQ(host.processor().pitchListen.load(), 0x103);
    EXPECT_TRUE(button.getToggleState()) << "on while its selector is open";

    container->getSelector()->applyNote(50); // a key click
    EXPECT_EQ(project.getTrackPitch(3), 50);
    EXPECT_EQ(button.getButtonText(), "D2");
    // The played note waits in the processor until the selector ticks; the pick then takes the
    // same path to the project and the button text as a key click.
    host.playNote(45, true); // a note from a MIDI keyboard
    container->getSelector()->tick();
    EXPECT_EQ(project.getTrackPitch(3), 45);
    EXPECT_EQ(button.getButtonText(), "A1");

    // The press is left of the panel. Draining the messages lets the deferred deletion finish
    // before the final checks.
    container->mouseDown(mouseEventAt(*container, { 10.0f, 400.0f }));
    drainMessages();
    EXPECT_EQ(root._pitchSelector, nullptr);
    EXPECT_FALSE(button.getToggleState()) << "the close turns it off";
    EXPECT_EQ(host.processor().pitchListen.load(), 0);
}
} // namespace quillon::test
