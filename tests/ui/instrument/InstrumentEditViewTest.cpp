/*
 * Checks the sound editor of a single track: its knobs, region controls, LFO badges, assign mode
 * and MIDI view. Moving a control is followed to the parameter or the project's sample region, and
 * changes made there are followed back to the view. Knobs write parameters and leave the undo
 * history alone, while region edits become undo steps. Most tests run without a window on a
 * headless processor; those that need listeners to hear real clicks open one. The last test
 * renders audio and measures which part of the sample was played.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/ProjectStateService.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"
#include "support/ViewClicks.h"
#include "support/UndoNames.h"
#include "ui/beateditor/panels/SetTrackSwings.h"
#include "ui/instrument/InstrumentEditView.h"
#include "ui/shell/theme/CustomLookAndFeel.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
namespace sk = soundknobs;

namespace
{
// A sound editor at its place in the instrument area (452 x 182) on a processor in the headless
// host. Its knob bindings print a line each when released: kept out of the test output.
struct EditorRig
{
    EditorRig() : project(*host.processor().projectState)
    {
        // Lives to the end of the constructor, so whatever building the editor prints is swallowed
        // as well.
        CapturedOutput quiet;
        editor = std::make_unique<InstrumentEditView>(host.processor(), project, lookAndFeel);
        editor->setBounds(0, 0, 452, 182);
        editor->setVisible(true);
        editor->onAssignFinished = [this] { ++assignFinished; };
        // The selected page is static and survives from one editor to the next. It is reset here
        // and in the destructor, so no test depends on the page another one left. The editor was
        // built with the old value and therefore has to be told to update.
        InstrumentEditView::selectedPage = 0;
        editor->_updatePageVisibility();
        // Tests that count undo steps start from an empty history, whatever the set-up has
        // recorded.
        project.undoManager.clearUndoHistory();
    }

    ~EditorRig()
    {
        CapturedOutput quiet;
        // Destroyed by hand while the output is still captured; left to the member's own
        // destruction, the knob bindings would print after the capture had ended.
        editor.reset();
        InstrumentEditView::selectedPage = 0;
    }

    void show(int track)
    {
        CapturedOutput quiet;
        editor->setInstrument(track);
    }

    Parameters& parameters() { return host.processor().parameters; }
    ParameterSliderView& knob(sk::Knob k) { return editor->knob(k); }

    static void click(juce::Button& button)
    {
        // triggerClick only posts the click, so the messages are drained before the caller looks
        // at the result.
        button.triggerClick();
        drainMessages();
    }

    // The order of these members matters: the project reference is taken from the host, and the
    // editor uses the host, the project and the look and feel. Being declared after them, the
    // editor is also destroyed before them.
    HeadlessHost host;
    ProjectStateService& project;
    CustomLookAndFeel lookAndFeel;
    std::unique_ptr<InstrumentEditView> editor;
    // Counts the calls that report the end of assign mode, which lets a test tell a reported end
    // from a quiet one.
    int assignFinished = 0;
};
} // namespace

TEST(InstrumentEditView, EachKnobDrivesItsFamilysParameterOfTheShownTrack)
{
    EditorRig rig;
    rig.show(3);
    struct Case
    {
        sk::Knob knob;
        const char* parameterId;
        const char* caption;
        float value; // a plain value within the range
    };
    // The ids don't always follow the captions: Filter drives "DJFilter3", while "Filter3" belongs
    // to Send 3, and the drive and the other two sends use the Macro ids. A mix-up here would
    // still move some parameter, so the ids are compared as text.
    const Case cases[] = {
        { sk::volume, "Volume3", "Volume", -6.0f }, { sk::pan, "Pan3", "Pan", -0.5f },
        { sk::pitch, "Pitch3", "Pitch", 0.25f },    { sk::attack, "Attack3", "Attack", 0.2f },
        { sk::decay, "Decay3", "Decay", 0.6f },     { sk::filter, "DJFilter3", "Filter", 0.4f },
        { sk::reso, "Resonance3", "Reso", 0.3f },   { sk::drive, "MacroA3", "Tape Drive", 0.7f },
        { sk::crush, "Crush3", "Crush", 0.2f },     { sk::send1, "MacroB3", "Send 1", 0.3f },
        { sk::send2, "MacroC3", "Send 2", 0.4f },   { sk::send3, "Filter3", "Send 3", 0.5f },
        { sk::choke, "Choke3", "Choke", 2.0f },
    };
    for (const auto& c : cases)
    {
        auto& view = rig.knob(c.knob);
        ASSERT_NE(view.parameter, nullptr) << c.parameterId;
        EXPECT_EQ(view.parameter->paramID, c.parameterId);
        EXPECT_EQ(view.caption.getText(), c.caption);
        // The synchronous notification runs the slider's listeners before setValue returns, so the
        // parameter can be read on the next line.
        view.slider.setValue(c.value, juce::sendNotificationSync);
        // The parameter stores a value from 0 to 1, so it is converted back to its plain range
        // first. The tolerance leaves room for rounding to a parameter's step.
        EXPECT_NEAR(view.parameter->convertFrom0to1(view.parameter->getValue()), c.value, 0.011f) << c.parameterId;
    }
    // Ties the ids to the members of Parameters that the engine side uses, for the three knobs
    // whose names are easiest to confuse.
    EXPECT_EQ(rig.knob(sk::filter).parameter, rig.parameters().djFilter[3]);
    EXPECT_EQ(rig.knob(sk::send3).parameter, rig.parameters().send3[3]);
    EXPECT_EQ(rig.knob(sk::drive).parameter, rig.parameters().drive[3]);
    EXPECT_EQ(rig.parameters().pan[0]->get(), 0.0f) << "track 0 is left alone";
    EXPECT_FALSE(rig.project.undoManager.canUndo()) << "knob moves stay out of the undo history";

    // Another track rebinds every knob: the sliders show that track's values.
    rig.show(4);
    EXPECT_EQ(rig.knob(sk::pan).parameter->paramID, "Pan4");
    // Rebinding must load track 4's own value and not carry over the -0.5 set on track 3, nor
    // write anything into either track.
    EXPECT_EQ(rig.knob(sk::pan).slider.getValue(), 0.0);
    rig.knob(sk::pan).slider.setValue(0.3, juce::sendNotificationSync);
    EXPECT_NEAR(rig.parameters().pan[4]->get(), 0.3f, 1e-6f);
    EXPECT_NEAR(rig.parameters().pan[3]->get(), -0.5f, 1e-6f);
}

TEST(InstrumentEditView, PagesShowTheirKnobsInTheirPlacesForEveryEditorOfTheProcess)
{
    EditorRig rig;
    // Describes a page as one string, each visible knob as its caption and x position, sorted from
    // left to right. A missing, extra or misplaced knob then shows up in a single comparison.
    const auto visibleKnobs = [&] {
        std::vector<std::pair<int, juce::String>> shown;
        for (const auto& k : sk::table())
            if (rig.knob(k.knob).isVisible())
                shown.emplace_back(rig.knob(k.knob).getX(), k.caption);
        std::sort(shown.begin(), shown.end());
        juce::StringArray captions;
        for (const auto& [x, caption] : shown)
            captions.add(caption + "@" + juce::String(x));
        return captions.joinIntoString(" ");
    };
    // c = 444, knobs 55 wide.
    EXPECT_EQ(visibleKnobs(), "Volume@4 Pan@59 Pitch@114 Attack@169 Decay@224 Filter@279 Reso@334 Drive@389");
    EXPECT_TRUE(rig.editor->pageAButton.getToggleState());

    EditorRig::click(rig.editor->pageBButton);
    EXPECT_EQ(visibleKnobs(), "Crush@4 Send 1@59 Send 2@114 Send 3@169 Choke@224");
    EXPECT_TRUE(rig.editor->pageBButton.getToggleState());
    EXPECT_FALSE(rig.editor->pageAButton.getToggleState());
    // The waveform ends at 48 + 70 = 118. The knobs start 4 pixels below it at 122 and, being 60
    // high, reach the editor's lower edge at 182.
    EXPECT_EQ(rig.knob(sk::crush).getBounds(), juce::Rectangle<int>(4, 122, 55, 60));

    // Declared before the second editor and therefore destroyed after it, so the lines printed
    // when its bindings are released are caught too.
    CapturedOutput quiet;
    InstrumentEditView second(rig.host.processor(), rig.project, rig.lookAndFeel);
    EXPECT_TRUE(second.knob(sk::crush).isVisible()) << "the page is shared by the process";
    EXPECT_FALSE(second.knob(sk::volume).isVisible());

    // The header and the waveform.
    EXPECT_EQ(rig.editor->waveform.getBounds(), juce::Rectangle<int>(4, 48, 444, 70));
    EXPECT_EQ(rig.editor->loopButton.getBounds(), juce::Rectangle<int>(400, 24, 48, 20));
    EXPECT_EQ(rig.editor->revButton.getBounds(), juce::Rectangle<int>(354, 24, 42, 20));
    // Centred over the waveform: 20 pixels are left on either side of 452, and both have their
    // middle at y 83.
    EXPECT_EQ(rig.editor->assignBanner.getBounds(), juce::Rectangle<int>(20, 69, 412, 28));
}

TEST(InstrumentEditView, AttackLiftsDecayAndDecayNeverStaysBelowAttackPlusAFifth)
{
    EditorRig rig;
    rig.show(2);
    auto& decay = *rig.parameters().decay[2];
    rig.knob(sk::decay).slider.setValue(0.3, juce::sendNotificationSync);
    ASSERT_NEAR(decay.get(), 0.3f, 1e-6f);

    // The floor under Decay is Attack plus 0.05. At 0.95 that is 1.0, so Decay is lifted from 0.3
    // to the top of its range during the same call.
    rig.knob(sk::attack).slider.setValue(0.95, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(decay.get(), 1.0f);
    EXPECT_EQ(rig.knob(sk::decay).slider.getValue(), 1.0) << "the Decay knob follows its parameter";

    rig.knob(sk::attack).slider.setValue(0.3, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(decay.get(), 1.0f) << "a lower attack leaves Decay alone";
    // With Attack at 0.3 the floor is 0.35, so a Decay of 0.1 is brought back up to it. The
    // messages are drained before checking, because the correction of the knob being moved may
    // arrive after the move itself.
    rig.knob(sk::decay).slider.setValue(0.1, juce::sendNotificationSync);
    drainMessages();
    EXPECT_NEAR(decay.get(), 0.35f, 1e-4f);
    EXPECT_NEAR(rig.knob(sk::decay).slider.getValue(), 0.35, 1e-4);

    // Binding another track with a low decay changes nothing.
    rig.parameters().attack[5]->setValueNotifyingHost(rig.parameters().attack[5]->convertTo0to1(0.9f));
    rig.parameters().decay[5]->setValueNotifyingHost(rig.parameters().decay[5]->convertTo0to1(0.2f));
    rig.show(5);
    drainMessages();
    EXPECT_NEAR(rig.parameters().decay[5]->get(), 0.2f, 1e-4f);
}

TEST(InstrumentEditView, RevAndLoopAreOneUndoStepEachAndTheButtonsFollowTheRegion)
{
    EditorRig rig;
    rig.show(1);
    EditorRig::click(rig.editor->revButton);
    EXPECT_TRUE(rig.project.getSampleRegion(1).reverse);
    EXPECT_TRUE(rig.editor->revButton.getToggleState());
    EXPECT_TRUE(rig.editor->waveform.region.reverse);
    EditorRig::click(rig.editor->loopButton);
    EXPECT_TRUE(rig.project.getSampleRegion(1).loop);
    EXPECT_TRUE(rig.editor->loopButton.getToggleState());

    // A handle drag of several changes and its release is one step; a double click another.
    auto& wave = rig.editor->waveform;
    // The two flags mark the first and the last change of a drag. The three calls together make
    // one undo step that ends on the last region reported.
    wave.onRegionChanged({ 0.1f, 1.0f, true, true }, true, false);
    wave.onRegionChanged({ 0.2f, 1.0f, true, true }, false, false);
    wave.onRegionChanged({ 0.21f, 1.0f, true, true }, false, true);
    EXPECT_FLOAT_EQ(rig.project.getSampleRegion(1).start, 0.21f);
    // A double click opens the region to the full sample but keeps reverse and loop, as the next
    // check shows.
    wave.mouseDoubleClick(mouseEventAt(wave, { 30.0f, 30.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ(rig.project.getSampleRegion(1), (sample::Region { 0.0f, 1.0f, true, true }));
    // Undoes everything while collecting the names. The four steps are REV, Loop, the drag and the
    // double click, and afterwards the region is back at its default.
    EXPECT_EQ(
        undoAllNames(rig.project.undoManager),
        (juce::StringArray { "Edit sample region", "Edit sample region", "Edit sample region", "Edit sample region" }));
    EXPECT_EQ(rig.project.getSampleRegion(1), sample::Region {});
    EXPECT_FALSE(rig.editor->revButton.getToggleState()) << "the undo reached the buttons";

    // A change made elsewhere reaches the shown track's waveform, except in the middle of a drag.
    rig.project.setSampleRegion(1, { 0.4f, 0.6f, false, false }, true);
    EXPECT_FLOAT_EQ(wave.region.start, 0.4f);
    // Set by hand to stand for a handle being held. The waveform then ignores regions from
    // outside, so the handle doesn't jump under the mouse, while the loop button still follows.
    wave.dragMode = 1;
    rig.project.setSampleRegion(1, { 0.5f, 0.6f, false, true }, true);
    EXPECT_FLOAT_EQ(wave.region.start, 0.4f);
    EXPECT_TRUE(rig.editor->loopButton.getToggleState());
    wave.dragMode = 0;
    rig.project.setSampleRegion(2, { 0.7f, 0.8f, false, false }, true);
    EXPECT_FLOAT_EQ(wave.region.start, 0.4f) << "another track's region";
}

// A handle pushed against its end reports a region that writes nothing: the drag's later changes
// must still make a step of their own, never join the edit made before the drag.
TEST(InstrumentEditView, ARegionDragIsOneUndoStepOfItsOwnWhateverItsFirstMoveDoes)
{
    TemporaryUserFolder root;
    const auto file = root.root().getChildFile("tone.wav");
    ASSERT_TRUE(writeSineWav(file, 44100.0, 1, 44100, 441.0));
    EditorRig rig;
    rig.show(1);
    auto& wave = rig.editor->waveform;
    wave.loadFile(file.getFullPathName());
    // The waveform reads its file on another thread, and the drags below are made on a shown
    // sample.
    ASSERT_TRUE(runMessageLoopUntil([&] { return wave.isSampleShown(); }, 10000));
    ViewClicks clicks { wave };
    // The sample is drawn with a margin of 4 pixels on each side, so 444 wide leaves W = 436, and
    // a position f of the sample lies at x = 4 + f * W.
    const float W = (float) wave.getWidth() - 8.0f;
    auto& undo = rig.project.undoManager;

    struct Case
    {
        const char* what;
        // The x positions of the press, of a first move that pushes past the end, and of a second
        // move back inside. For the end handle that is 440, then 460, which is held at 1.0, then
        // 265.6, which is 0.6 of the sample.
        float press, still, moved;
    };
    for (const auto& c : { Case { "end handle pushed right", 4.0f + W, 4.0f + W + 20.0f, 4.0f + 0.6f * W },
                           Case { "start handle pushed left", 4.0f, 0.0f, 4.0f + 0.3f * W } })
    {
        SCOPED_TRACE(c.what);
        undo.clearUndoHistory();
        // Puts an unrelated edit on the history first. If the drag failed to open a step of its
        // own, its changes would join this one and a single name would come back below.
        setTrackSwings(rig.project, { 1 }, false);
        ASSERT_EQ(undo.getUndoDescription(), "Swing off");

        clicks.press({ c.press, 20.0f });
        clicks.drag({ c.still, 20.0f });
        EXPECT_EQ(rig.project.getSampleRegion(1), sample::Region {}) << "the first move changes nothing";
        clicks.drag({ c.moved, 20.0f });
        clicks.release({ c.moved, 20.0f });
        EXPECT_NE(rig.project.getSampleRegion(1), sample::Region {});

        EXPECT_EQ(undoAllNames(undo), (juce::StringArray { "Edit sample region", "Swing off" }));
        EXPECT_EQ(rig.project.getSampleRegion(1), sample::Region {});
        // Switching the swing off was undone as well, so it is on again. The drag and the swing
        // edit could each be taken back.
        EXPECT_TRUE(rig.project.isTrackSwingOn(1));
    }
}

TEST(InstrumentEditView, BadgesShowWhichLfosDriveTheShownTracksKnobs)
{
    ScopedTheme theme(0);
    EditorRig rig;
    rig.show(2);
    // LFOs are numbered from 1 here but stored from index 0. A track value of 0 means no track and
    // n + 1 means track n, so 3 is the shown track 2. Target 4 is Pan and 9 is Send 3.
    const auto assign = [&](int lfo, int trackValue, int target) {
        auto& p = rig.parameters();
        p.lfoTrack[(size_t) lfo - 1]->setValueNotifyingHost(
            p.lfoTrack[(size_t) lfo - 1]->convertTo0to1((float) trackValue));
        p.lfoTarget[(size_t) lfo - 1]->setValueNotifyingHost(
            p.lfoTarget[(size_t) lfo - 1]->convertTo0to1((float) target));
    };
    assign(1, 3, 4); // Pan of track 2
    assign(3, 3, 4); // Pan of track 2
    assign(2, 0, 4); // no track
    assign(4, 4, 4); // Pan of track 3
    assign(6, 3, 9); // Send 3, on page B

    // The editor watches the assignments on its timer and remembers a signature of what it last
    // saw. Calling the tick directly brings it up to date without waiting.
    rig.editor->timerCallback();
    EXPECT_EQ(rig.editor->lfoSignature, sk::lfoSignature(rig.parameters()));

    const auto image = paintImage(452, 182, [&](juce::Graphics& g) { rig.editor->paintEntireComponent(g, false); });
    const auto pan = rig.knob(sk::pan).getBounds();
    const auto badgeCentre = [&](int lfo) { return sk::badgeBounds(pan, lfo).getCentre(); };
    // Each badge is an accent disc with its number in the middle: look just off the centre.
    const auto isBadge = [&](int lfo) {
        // Both points lie beside the digit, so the accent colour of the disc is found there
        // whatever number is drawn. Two points make a chance match less likely.
        const auto c = badgeCentre(lfo);
        return pixelIs(image, c.x - 3, c.y, theme::Palette::accent, 30)
               && pixelIs(image, c.x + 3, c.y + 2, theme::Palette::accent, 30);
    };
    EXPECT_TRUE(isBadge(1));
    EXPECT_TRUE(isBadge(3));
    EXPECT_FALSE(isBadge(2));
    EXPECT_FALSE(isBadge(4));
    EXPECT_GT(badgeCentre(1).x, badgeCentre(3).x) << "the lower number stands rightmost";
    EXPECT_EQ(sk::badgeBounds(pan, 5).getY(), pan.getY() + 23) << "LFOs 5..8 on a second row";

    // Assign mode outlines the knobs an LFO can drive, and only those.
    rig.editor->lfoAssignIndex = 0;
    const auto assigning = paintImage(452, 182, [&](juce::Graphics& g) { rig.editor->paintEntireComponent(g, false); });
    rig.editor->lfoAssignIndex = -1;
    const auto outlineChanged = [&](sk::Knob k) {
        const auto b = rig.knob(k).getBounds();
        // Compares one pixel just inside the knob's left edge at half height, where an outline
        // would run. A small difference in colour doesn't count.
        return colourDistance(image.getPixelAt(b.getX() + 1, b.getCentreY()),
                              assigning.getPixelAt(b.getX() + 1, b.getCentreY()))
               > 20;
    };
    EXPECT_TRUE(outlineChanged(sk::pan));
    EXPECT_TRUE(outlineChanged(sk::drive));
    EXPECT_FALSE(outlineChanged(sk::volume));

    // Send 3 is on page B: its badge shows there only.
    const auto send3Badge = sk::badgeBounds(sk::knobBounds(sk::send3, 452, 182), 6).getCentre();
    EXPECT_FALSE(pixelIs(image, send3Badge.x - 3, send3Badge.y, theme::Palette::accent, 30));
    EditorRig::click(rig.editor->pageBButton);
    const auto pageB = paintImage(452, 182, [&](juce::Graphics& g) { rig.editor->paintEntireComponent(g, false); });
    EXPECT_TRUE(pixelIs(pageB, send3Badge.x - 3, send3Badge.y, theme::Palette::accent, 30));
}

TEST(InstrumentEditView, ARoutedTrackShowsOnlyItsNameAndMidiSettingsAndEndsAssignModeQuietly)
{
    EditorRig rig;
    rig.project.setTrackMidiRouted(7, true);
    // Puts the editor in the middle of an assignment before the routed track is shown, since such
    // a track has no knobs to finish it with.
    rig.editor->lfoAssignIndex = 2;
    rig.editor->assignBanner.setVisible(true);

    rig.show(7);
    EXPECT_TRUE(rig.editor->isMidiRouted);
    EXPECT_EQ(rig.editor->lfoAssignIndex, -1);
    EXPECT_FALSE(rig.editor->assignBanner.isVisible());
    // The callback stays silent because nobody completed or dismissed the assignment. In the
    // instrument area the end of an assignment leads back to the LFO page, which showing another
    // track must not do.
    EXPECT_EQ(rig.assignFinished, 0);
    EXPECT_TRUE(rig.editor->nameLabel.isVisible());
    EXPECT_TRUE(rig.editor->midiSettings.isVisible());
    EXPECT_EQ(rig.editor->midiSettings.getTrack(), 7);
    EXPECT_EQ(rig.editor->midiSettings.getBounds(), juce::Rectangle<int>(4, 24, 444, 154));
    // The casts give all entries one type, which a braced list in a range-based for needs.
    for (juce::Component* c :
         { (juce::Component*) &rig.editor->waveform, (juce::Component*) &rig.editor->revButton,
           (juce::Component*) &rig.editor->loopButton, (juce::Component*) &rig.editor->eqButton,
           (juce::Component*) &rig.editor->pageAButton, (juce::Component*) &rig.editor->pageBButton })
        EXPECT_FALSE(c->isVisible());
    for (const auto& k : sk::table())
        EXPECT_FALSE(rig.knob(k.knob).isVisible()) << k.caption;

    // Routed back to audio: refreshMode brings the controls back.
    rig.project.setTrackMidiRouted(7, false);
    // Routing changed in the project doesn't bring the controls back by itself here; refreshMode
    // reads it again for the track already shown.
    rig.editor->refreshMode();
    EXPECT_FALSE(rig.editor->midiSettings.isVisible());
    EXPECT_TRUE(rig.editor->waveform.isVisible());
    EXPECT_TRUE(rig.knob(sk::volume).isVisible());

    // Hiding the editor ends assign mode without the callback too.
    rig.editor->lfoAssignIndex = 0;
    rig.editor->assignBanner.setVisible(true);
    rig.editor->setVisible(false);
    EXPECT_EQ(rig.editor->lfoAssignIndex, -1);
    EXPECT_EQ(rig.assignFinished, 0);
}

TEST(InstrumentEditView, TheEqButtonAndDropsGoToTheOwner)
{
    EditorRig rig;
    rig.show(9);
    std::vector<int> eq;
    // The editor only reports the shown track and leaves it to its owner to open anything.
    rig.editor->onOpenEq = [&](int t) { eq.push_back(t); };
    EditorRig::click(rig.editor->eqButton);
    EXPECT_EQ(eq, std::vector<int>({ 9 }));

    int rejected = 0;
    rig.editor->onFileRejected = [&] { ++rejected; };
    // A refused file is reported exactly once, through the editor's handler, which the waveform
    // reaches on its own.
    rig.editor->waveform.filesDropped({ "/nonexistent/loop.mp3" }, 4, 4);
    EXPECT_EQ(rejected, 1);
}
} // namespace quillon::test

namespace quillon::test
{
namespace
{
// Sends a left click through the editor's window, so that the listeners on the knobs and the
// Drive caption hear it as they would from a user.
struct WindowClicks
{
    explicit WindowClicks(InstrumentEditView& shown) : editor(shown)
    {
        // Gives the editor a native window. Without a peer there is nothing to send mouse events
        // to, and calling the components' handlers directly would pass by listeners attached from
        // outside.
        editor.addToDesktop(0);
        editor.setVisible(true);
    }
    ~WindowClicks() { editor.removeFromDesktop(); }

    void click(juce::Component& target)
    {
        auto* peer = editor.getPeer();
        ASSERT_NE(peer, nullptr);
        // The editor is the window's top component, so a point in its coordinates is also one in
        // the window's. The event then goes to whatever is visible at that point.
        const auto at = editor.getLocalPoint(&target, target.getLocalBounds().getCentre()).toFloat();
        time += 2000; // far apart: never a double click
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        peer->handleMouseEvent(mouse, at, juce::ModifierKeys::leftButtonModifier,
                               juce::MouseInputSource::defaultPressure, 0.0f, time);
        // The release follows 40 ms after the press at the same place, which makes it a plain
        // click with no drag.
        peer->handleMouseEvent(mouse, at, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure, 0.0f,
                               time + 40);
    }

    InstrumentEditView& editor;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace

// A real window on the display (run under xvfb-run).
TEST(InstrumentEditViewWindow, AssignModeTakesAClickOnAnAssignableKnobAndTheDriveCaptionCyclesTheMode)
{
    EditorRig rig;
    rig.show(2);
    auto& editor = *rig.editor;
    auto& p = rig.parameters();
    WindowClicks clicks(editor);

    // The caption steps through three modes: it starts at Tape Drive, two clicks reach Fuzz Drive,
    // and the third returns to index 0.
    clicks.click(rig.knob(sk::drive).caption);
    clicks.click(rig.knob(sk::drive).caption);
    EXPECT_EQ(rig.knob(sk::drive).caption.getText(), "Fuzz Drive");
    clicks.click(rig.knob(sk::drive).caption);
    EXPECT_EQ(rig.knob(sk::drive).caption.getText(), "Tape Drive");
    EXPECT_EQ(p.driveMode[2]->getIndex(), 0);
    EXPECT_EQ(p.lfoTrack[1]->getIndex(), 0) << "outside assign mode a knob click assigns nothing";

    // Index 1 is the second LFO, whose track parameter is the one checked at lfoTrack[1].
    editor.lfoAssignIndex = 1;
    editor.assignBanner.setVisible(true);
    clicks.click(rig.knob(sk::volume).slider);
    // Choke and Send 3 are on page B. Switching pages must not end assign mode either, as the
    // checks below depend on it still running.
    EditorRig::click(editor.pageBButton);
    clicks.click(rig.knob(sk::choke).slider);
    EXPECT_EQ(editor.lfoAssignIndex, 1) << "Volume and Choke cannot be LFO targets";
    EXPECT_EQ(p.lfoTrack[1]->getIndex(), 0);

    // The caption counts as part of the knob, so a click there assigns just as one on the slider
    // does.
    clicks.click(rig.knob(sk::send3).caption);
    // Track 2 is stored as 3, because 0 is kept for no track. Target 9 is Send 3.
    EXPECT_EQ(p.lfoTrack[1]->getIndex(), 3);
    EXPECT_EQ(p.lfoTarget[1]->getIndex(), 9);
    EXPECT_EQ(editor.lfoAssignIndex, -1);
    EXPECT_FALSE(editor.assignBanner.isVisible());
    // A completed assignment reports its end once. The refused clicks on Volume and Choke have
    // added nothing.
    EXPECT_EQ(rig.assignFinished, 1);

    // The banner ends assign mode without assigning.
    editor.lfoAssignIndex = 4;
    editor.assignBanner.setVisible(true);
    clicks.click(editor.assignBanner);
    EXPECT_EQ(editor.lfoAssignIndex, -1);
    EXPECT_EQ(rig.assignFinished, 2);
    EXPECT_EQ(p.lfoTrack[4]->getIndex(), 0);
    EXPECT_FALSE(rig.project.undoManager.canUndo()) << "drive modes and assignments are no undo steps";
}
} // namespace quillon::test

namespace quillon::test
{
namespace
{
// The first and last frame of the collected output above a small threshold; -1 when silent.
std::pair<int, int> soundingSpan(const HeadlessHost& host)
{
    const auto& left = host.channel(0);
    // A sine passes through zero all the time, so quiet frames in between must not end the span.
    // The first loud frame is kept, and the last one is overwritten until the loop ends.
    int first = -1, last = -1;
    for (int i = 0; i < (int) left.size(); ++i)
        if (std::abs(left[(size_t) i]) > 0.01f)
        {
            if (first < 0)
                first = i;
            last = i;
        }
    return { first, last };
}
} // namespace

// The real engine plays what REV and a region release ask for, as soon as the next block starts.
TEST(InstrumentEditViewSound, RevAndARegionReleasePlayTheRegionAtOnce)
{
    TemporaryUserFolder root;
    const auto file = root.root().getChildFile("tone.wav");
    ASSERT_TRUE(writeSineWav(file, 44100.0, 1, 44100, 441.0));
    EditorRig rig;
    auto& p = rig.host.processor();
    {
        CapturedOutput quiet;
        p.loadTrackSample(2, file.getFullPathName());
    }
    // Lets the engine run with the new sample before anything is measured; this output is thrown
    // away below.
    rig.host.render(4096);
    rig.show(2);
    // The waveform gets the file separately from the track, as the sample was loaded straight into
    // the processor. Its handles need a shown sample.
    rig.editor->waveform.loadFile(file.getFullPathName());
    ASSERT_TRUE(runMessageLoopUntil([&] { return rig.editor->waveform.isSampleShown(); }, 10000));
    // Frames allowed on top of the processor's latency before the sound has to start.
    const int controlPeriod = 32;

    rig.host.clearOutput();
    EditorRig::click(rig.editor->revButton);
    // The sample is 44100 frames long, and the further 8192 leave room for the latency and for
    // hearing it end.
    rig.host.render(44100 + 8192);
    auto [first, last] = soundingSpan(rig.host);
    ASSERT_GE(first, 0) << "REV plays the track";
    EXPECT_LE(first, QuillonAudioProcessor::latencySamples + controlPeriod);
    // The sine starts and ends near zero, below the threshold, so the measured span may fall a
    // little short. One per cent of the length is allowed.
    EXPECT_NEAR(last - first, 44100, 441) << "the whole sample, reversed";

    // A sweep over the second quarter, released: the region's quarter second plays.
    rig.host.clearOutput();
    ViewClicks wave { rig.editor->waveform };
    const float W = (float) rig.editor->waveform.getWidth() - 8.0f;
    // A press at a quarter of the width is far from both handles, which stand at the ends, so the
    // drag sweeps out a new region.
    wave.press({ 4.0f + 0.25f * W, 20.0f });
    wave.drag({ 4.0f + 0.5f * W, 20.0f });
    wave.release({ 4.0f + 0.5f * W, 20.0f });
    const auto region = rig.project.getSampleRegion(2);
    // One pixel is about 1 / 436 = 0.0023 of the sample, so the tolerance allows roughly two
    // pixels.
    EXPECT_NEAR(region.start, 0.25f, 0.005f);
    EXPECT_NEAR(region.end, 0.5f, 0.005f);
    rig.host.render(44100);
    std::tie(first, last) = soundingSpan(rig.host);
    ASSERT_GE(first, 0) << "the release plays the track";
    EXPECT_LE(first, QuillonAudioProcessor::latencySamples + controlPeriod);
    // The expected length comes from the region as stored, not from the mouse positions: 0.25 *
    // 44100 is about 11025 frames. Reverse is still on from the first part.
    EXPECT_NEAR(last - first, (region.end - region.start) * 44100.0f, 441.0f);
}
} // namespace quillon::test
