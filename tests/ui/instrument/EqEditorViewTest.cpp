/*
 * Drives the EQ editor of one track through its buttons, knobs, curve, keys and track menu, and
 * checks what comes out at the other end: host parameters, the engine tap's shown and bypassed
 * tracks, and the project's mute and solo state. Handlers such as onClick, keyPressed and
 * timerCallback are called directly, so their effects can be read on the next line. Closing is the
 * exception: it is posted, and shows once the messages are drained. Most tests share a rig that
 * counts closes and records track changes; the last builds its editor on a playing host, because
 * it needs rendered audio.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "support/GestureCounter.h"
#include "support/HeadlessHost.h"
#include "support/HoldingPresenter.h"
#include "support/HostParameters.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/ProcessorPlayback.h"
#include "support/ScopedTheme.h"
#include "ui/instrument/EqEditorView.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
// An EQ editor on a fresh processor at the size the root view gives it, recording its callbacks.
struct EditorRig
{
    // The initialisers depend on the member order: the host must exist before its processor is
    // taken, and the project comes from that processor. The two lambdas capture the rig itself, so
    // a rig must stay where it was built.
    explicit EditorRig(int track = 0)
        : processor(host.processor()), project(*processor.projectState),
          editor(std::make_unique<EqEditorView>(
              processor, project, track, [this] { ++closes; }, [this](int t) { changedTo.push_back(t); }))
    {
        editor->setSize(1020, 465);
    }

    // Both read -1 when no track is tapped or bypassed.
    int tapTrack() const { return processor.engineHost.eqTap.tapTrack(); }
    int bypassTrack() const { return processor.engineHost.eqTap.bypassTrack(); }
    float gain(int track, int band) { return eqBandParameter(processor.parameters, track, band, EqKind::gain)->get(); }

    test::HeadlessHost host;
    QuillonAudioProcessor& processor;
    ProjectStateService& project;
    int closes = 0;
    std::vector<int> changedTo;
    // Held by pointer so that a test can destroy the editor early and look at what it leaves
    // behind. As the last member it is also destroyed first, while the processor and the vector
    // its callbacks write to still exist.
    std::unique_ptr<EqEditorView> editor;
};
} // namespace

TEST(EqEditorView, SteppingWrapsAndATrackSwitchMovesTheTapAndClearsBypass)
{
    // Track 11 is the last of twelve, so one step forward has to wrap to 0.
    EditorRig rig(11);
    auto& editor = *rig.editor;
    EXPECT_EQ(editor.trackButton.getButtonText(), defaultPadNames(11));
    EXPECT_EQ(rig.tapTrack(), 11);
    EXPECT_EQ(rig.bypassTrack(), -1);

    editor.bypassButton.onClick();
    EXPECT_TRUE(editor.bypass);
    EXPECT_TRUE(editor.bypassButton.getToggleState());
    EXPECT_TRUE(editor.curve.isBypassed());
    EXPECT_EQ(editor.bypassButton.getTooltip(), helpText("eq.bypass.on"));
    EXPECT_EQ(rig.bypassTrack(), 11);

    editor.nextButton.onClick();
    EXPECT_EQ(editor.track, 0);
    EXPECT_EQ(editor.trackButton.getButtonText(), "KICK");
    EXPECT_EQ(rig.tapTrack(), 0);
    EXPECT_FALSE(editor.bypass);
    EXPECT_FALSE(editor.curve.isBypassed());
    EXPECT_EQ(editor.bypassButton.getTooltip(), helpText("eq.bypass"));
    EXPECT_EQ(rig.bypassTrack(), -1);
    EXPECT_EQ(editor.curve.getTrack(), 0);

    // Two steps back from 0 wrap to 11 and then reach 10. The record also holds the 0 from the
    // earlier step forward, hence 0, 11, 10.
    editor.previousButton.onClick();
    editor.previousButton.onClick();
    EXPECT_EQ(editor.track, 10);
    EXPECT_EQ(rig.changedTo, (std::vector<int> { 0, 11, 10 }));

    // Closing hands the tap and the bypass back to none.
    editor.bypassButton.onClick();
    // Bypass has to be on here, or the -1 expected after the reset would prove nothing.
    ASSERT_EQ(rig.bypassTrack(), 10);
    rig.editor.reset();
    EXPECT_EQ(rig.tapTrack(), -1);
    EXPECT_EQ(rig.bypassTrack(), -1);
}

TEST(EqEditorView, KnobsFollowTheShownTrackAndGainsAreBipolar)
{
    EditorRig rig(3);
    auto& editor = *rig.editor;
    // Five display bands of three knobs each, so a knob's index is band * 3 + kind, with
    // frequency, gain and Q as kinds 0, 1 and 2.
    ASSERT_EQ(editor.knobs.size(), 15u);
    const char* const captions[] = { "Freq", "Gain", "Q" };
    for (size_t i = 0; i < editor.knobs.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Bipolar where the default sits mid-range: every gain, and the bells' Q of 2 on 0.5..8.
        const bool bell = i / 3 >= 1 && i / 3 <= 3;
        EXPECT_EQ(theme::hasFlag(editor.knobs[i]->slider, theme::flags::bipolar), i % 3 == 1 || (i % 3 == 2 && bell));
        EXPECT_EQ(editor.knobs[i]->captionText, captions[i % 3]);
    }

    // Knob 7 is the gain of display band 2, the Bell set.
    editor.setTrack(6);
    // The synchronous notification runs the slider's listeners before setValue returns, so the
    // parameter can be read straight away. Index 7 is 2 * 3 + 1.
    editor.knobs[7]->slider.setValue(4.0, juce::sendNotificationSync);
    EXPECT_NEAR(rig.processor.parameters.bellGain[6]->get(), 4.0f, 1e-4f);
    EXPECT_EQ(rig.processor.parameters.bellGain[3]->get(), 0.0f) << "the old track is let go";
    // Knob 12 is the high shelf's frequency, the Eqx set 2.
    test::HostParameters::set(rig.processor.parameters.eqBands[2].freq[6], 5000.0f);
    EXPECT_NEAR(editor.knobs[12]->slider.getValue(), 5000.0, 0.5);
}

TEST(EqEditorView, MuteWaitsOutSoloModeWhileSoloStillWorks)
{
    EditorRig rig(2);
    auto& editor = *rig.editor;
    editor.muteButton.onClick();
    EXPECT_TRUE(rig.project.isTrackMuted(2));
    EXPECT_TRUE(editor.muteButton.getToggleState());
    editor.muteButton.onClick();
    EXPECT_FALSE(rig.project.isTrackMuted(2));

    rig.project.setSoloMode(true);
    // Solo mode was switched on in the project, not through the editor, so the tick is needed
    // before the button shows as disabled.
    editor.timerCallback();
    EXPECT_FALSE(editor.muteButton.isEnabled());
    // A disabled button gets no clicks from JUCE, but calling onClick directly goes past that
    // check. The mute must therefore be refused behind the button as well.
    editor.muteButton.onClick();
    EXPECT_FALSE(rig.project.isTrackMuted(2));
    editor.soloButton.onClick();
    EXPECT_TRUE(rig.project.isTrackSoloed(2));
    EXPECT_TRUE(editor.soloButton.getToggleState());

    // A change made elsewhere shows at the next tick.
    rig.project.setTrackSolo(2, false, false);
    // Still on, because the editor has not polled the project since the change.
    EXPECT_TRUE(editor.soloButton.getToggleState());
    editor.timerCallback();
    EXPECT_FALSE(editor.soloButton.getToggleState());
}

TEST(EqEditorView, ResetAndCurveEditsZeroGainsWithoutTouchingTheUndoHistory)
{
    EditorRig rig(5);
    auto& editor = *rig.editor;
    auto& p = rig.processor.parameters;
    // The bands get gains of 2, 3, 4, 5 and 6, so a band the reset skipped could not pass for one
    // already at 0.
    for (int band = 0; band < kNumEqDisplayBands; ++band)
        test::HostParameters::set(eqBandParameter(p, 5, band, EqKind::gain), 2.0f + (float) band);
    // These three must survive the reset: a gain on another track, and a frequency and a Q on the
    // track being reset.
    test::HostParameters::set(p.bellGain[4], 7.0f);
    test::HostParameters::set(p.bellFreq[5], 1234.0f);
    test::HostParameters::set(p.eqBands[3].q[5], 5.0f);

    rig.project.setTrackMute(1, true); // one undoable project edit to keep
    // Recorded after the mute edit and compared at the end. An undo step added by the reset or by
    // the curve would replace the description, and one that was undone would leave something to
    // redo.
    const bool couldUndo = rig.project.undoManager.canUndo();
    const auto undoText = rig.project.undoManager.getUndoDescription();
    const bool couldRedo = rig.project.undoManager.canRedo();

    editor.resetButton.onClick();
    for (int band = 0; band < kNumEqDisplayBands; ++band)
        EXPECT_EQ(rig.gain(5, band), 0.0f) << band;
    EXPECT_EQ(p.bellGain[4]->get(), 7.0f) << "other tracks keep theirs";
    EXPECT_NEAR(p.bellFreq[5]->get(), 1234.0f, 0.5f);
    EXPECT_NEAR(p.eqBands[3].q[5]->get(), 5.0f, 1e-3f);

    // Curve edits are host parameter changes too.
    auto& curve = editor.curve;
    // Read after the reset, so the handle is at 0 dB. Screen y grows downwards, which is why the
    // drag of -60 raises the gain.
    const auto at = curve.geometry().handleCentre(readEqBand(p, 5, 1));
    curve.mouseDown(test::mouseEventAt(curve, at));
    curve.mouseDrag(test::mouseEventAt(curve, at + juce::Point<float>(40.0f, -60.0f), {}, 1, at));
    curve.mouseUp(test::mouseEventAt(curve, at + juce::Point<float>(40.0f, -60.0f), {}, 1, at));
    EXPECT_GT(rig.gain(5, 1), 3.0f);
    curve.mouseWheelMove(test::mouseEventAt(curve, at), juce::MouseWheelDetails { 0.0f, 0.5f, false, false, false });
    // The handle's position is worked out again because the drag has moved the band; a
    // double-click at the old point could miss it.
    curve.mouseDoubleClick(test::mouseEventAt(curve, curve.geometry().handleCentre(readEqBand(p, 5, 1))));
    EXPECT_EQ(rig.gain(5, 1), 0.0f);

    EXPECT_EQ(rig.project.undoManager.canUndo(), couldUndo);
    EXPECT_EQ(rig.project.undoManager.getUndoDescription(), undoText);
    EXPECT_EQ(rig.project.undoManager.canRedo(), couldRedo);
    // An action added to the open transaction need not change its description, so the count is
    // checked too.
    EXPECT_EQ(rig.project.undoManager.getNumActionsInCurrentTransaction(), 0);
}

TEST(EqEditorView, DoneAndEscapeCloseAfterTheirHandlerAndGIsSwallowed)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    const auto command = juce::ModifierKeys::commandModifier;

    // The return value matters as much as the effect: false lets JUCE offer the key to the parent
    // components, true stops it here. Escape counts without modifiers, and G with or without
    // shift, while command combinations pass through.
    EXPECT_FALSE(editor.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, command, 0)));
    EXPECT_FALSE(editor.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE(editor.keyPressed(juce::KeyPress('g', {}, 'g')));
    EXPECT_TRUE(editor.keyPressed(juce::KeyPress('G', juce::ModifierKeys::shiftModifier, 'G')));
    EXPECT_FALSE(editor.keyPressed(juce::KeyPress('g', command, 'g')));
    EXPECT_FALSE(editor.keyPressed(juce::KeyPress('h', {}, 'h')));
    // A close would only be posted, so the queue is drained before the count can show that none
    // was asked for.
    test::drainMessages();
    EXPECT_EQ(rig.closes, 0);

    EXPECT_TRUE(editor.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(rig.closes, 0) << "posted, not called inside the key handler";
    test::drainMessages();
    EXPECT_EQ(rig.closes, 1);

    // Both clicks post a close before any message runs, and the editor is destroyed with them
    // pending. The count stays at the 1 from Escape, so a posted close must not act once its
    // editor is gone.
    editor.doneButton.onClick();
    editor.doneButton.onClick();
    rig.editor.reset(); // closed some other way before the posted close arrives
    test::drainMessages();
    EXPECT_EQ(rig.closes, 1);
}

// A drag holds three host gestures open until its release. When the editor goes first (Escape with
// the button held) or the shown track changes under the drag, each still ends exactly once, on the
// parameter it began on.
TEST(EqEditorView, ADragsHostGesturesEndWhenTheEditorGoesOrTheTrackChangesUnderIt)
{
    struct Case
    {
        const char* what;
        // Runs between the drag and the checks, in place of an ordinary release.
        std::function<void(EditorRig&)> interrupt;
    };
    const Case cases[] {
        { "closed with Escape mid-drag",
          [](EditorRig& rig) {
              // The press is still open here, and no mouseUp follows in this case. Destroying the
              // editor is what has to end the gestures.
              EXPECT_TRUE(rig.editor->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
              test::drainMessages();
              EXPECT_EQ(rig.closes, 1);
              rig.editor.reset(); // as the owner does on the close
          } },
        { "another track shown mid-drag, then released",
          [](EditorRig& rig) {
              // The curve shows track 6 by the time the release arrives, yet the gestures have to
              // end on track 5's parameters.
              rig.editor->nextButton.onClick();
              auto& curve = rig.editor->curve;
              curve.mouseUp(test::mouseEventAt(curve, { 300.0f, 100.0f }));
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EditorRig rig(5);
        auto& p = rig.processor.parameters;
        // The first kNumEqKinds counters watch band 1 of track 5, where the drag starts; the rest
        // watch the same band of track 6. Being declared after the rig, they are destroyed before
        // the parameters they were made on.
        std::vector<std::unique_ptr<test::GestureCounter>> counters;
        for (int track : { 5, 6 })
            for (int k = 0; k < kNumEqKinds; ++k)
                counters.push_back(std::make_unique<test::GestureCounter>(*eqBandParameter(p, track, 1, (EqKind) k)));

        auto& curve = rig.editor->curve;
        const auto at = curve.geometry().handleCentre(readEqBand(p, 5, 1));
        curve.mouseDown(test::mouseEventAt(curve, at));
        curve.mouseDrag(test::mouseEventAt(curve, at + juce::Point<float>(30.0f, -40.0f), {}, 1, at));
        c.interrupt(rig);

        for (size_t i = 0; i < counters.size(); ++i)
        {
            const auto& counter = *counters[i];
            // With three kinds, counters 0 to 2 expect one begin and one end, and counters 3 to 5
            // expect none. Ends are compared as well as begins, so a gesture closed twice also
            // fails.
            const int begun = i < (size_t) kNumEqKinds ? 1 : 0;
            EXPECT_EQ(counter.gestures, begun) << "parameter " << i;
            EXPECT_EQ(counter.ends, begun) << "parameter " << i;
        }
    }
}

TEST(EqEditorView, TheTrackMenuTicksTheShownTrackAndDropsLateOrEmptyAnswers)
{
    test::HoldingPresenter presenter;
    ScopedMenuPresenter scoped(presenter);
    EditorRig rig(4);
    auto& editor = *rig.editor;

    // The presenter holds each menu and its callback instead of answering, so three open menus
    // allow three separate answers: a dismissal, a choice, and one that comes too late.
    for (int i = 0; i < 3; ++i)
        editor.trackButton.onClick();
    ASSERT_EQ(presenter.shown.size(), 3u);
    const auto& menu = presenter.shown[0];
    // Item ids are the track plus one, because JUCE reports a dismissed menu as 0. Track 4 is
    // therefore ticked at id 5, and the answer 9 selects track 8.
    EXPECT_EQ(menu.itemIds(), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
    EXPECT_EQ(menu.findItem(1)->text, "KICK");
    EXPECT_TRUE(menu.findItem(5)->ticked);
    EXPECT_EQ(std::count_if(menu.entries.begin(), menu.entries.end(), [](const auto& e) { return e.ticked; }), 1);

    presenter.callbacks[0](0);
    EXPECT_EQ(editor.track, 4) << "dismissed";
    presenter.callbacks[1](9);
    EXPECT_EQ(editor.track, 8);
    EXPECT_EQ(rig.changedTo, std::vector<int> { 8 });
    EXPECT_EQ(rig.tapTrack(), 8);

    // The third callback outlives the editor. Its answer of 2 would have shown track 1 and added
    // to the record.
    rig.editor.reset();
    presenter.callbacks[2](2); // the editor is gone: nothing happens
    EXPECT_EQ(rig.changedTo, std::vector<int> { 8 });
}

TEST(EqEditorView, PaintsItsBandsInBothThemes)
{
    for (const int mode : { 0, 1 })
    {
        SCOPED_TRACE(mode);
        // Set before the rig, so the editor is built and painted under the theme being tested.
        test::ScopedTheme theme(mode);
        EditorRig rig(1);
        auto& editor = *rig.editor;
        test::HostParameters::set(rig.processor.parameters.bellGain[1], 6.0f);
        const auto image = editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);

        // At 1020 x 465 the bands keep 12 pixels free on either side and 10 below. The curve ends
        // at 365, 8 above them.
        EXPECT_EQ(editor.bandsArea, juce::Rectangle<int>(12, 373, 996, 82));
        EXPECT_EQ(editor.curve.getBounds(), juce::Rectangle<int>(12, 40, 996, 325));
        // Each band's numbered badge sits at the top left of its column.
        for (int band = 0; band < kNumEqDisplayBands; ++band)
            EXPECT_TRUE(test::pixelIs(image, 12 + band * 199 + 16 - 5, 373 + 11, theme::Palette::accent)) << band;
        EXPECT_GT(test::countPixels(image.getClippedImage(editor.curve.getBounds()), theme::Palette::accent, 30), 200);
    }
}

TEST(EqEditorView, TheRealEngineTapShowsAPlayingSineAndLetsItFallOnceMovedAway)
{
    test::PlayingHost fixture;
    auto& processor = fixture.processor;
    // 1000 cycles in 44,100 frames: a 1 kHz sine at the engine's rate.
    test::loadTrackTable(processor, 2, 44100, "9 1000 1 0");
    test::playLoopingNote(processor, 2, 30.0);

    // Created before anything is rendered, so the tap is already on track 2 when the sine plays.
    EqEditorView editor(
        processor, *processor.projectState, 2, [] {}, [](int) {});
    fixture.host.renderSeconds(0.25);
    editor.curve.analyser.tick();
    // Kept as a reference on purpose: the later ticks are read through it, whereas the peak below
    // is a copy.
    const auto& spectrum = editor.curve.analyser.spectrum();
    // The distance from the start is the bin number, and multiplied by binWidth it gives the
    // frequency. One bin of tolerance is needed, as 1000 Hz need not fall on the middle of a bin.
    const int loudest = (int) (std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
    EXPECT_NEAR(loudest * EqAnalyser::binWidth, 1000.0, EqAnalyser::binWidth);
    const float peak = spectrum[(size_t) loudest];
    EXPECT_GT(peak, -40.0f);

    // Track 7 is silent. Its tap pushes the sine out of the analyser's window within a few ticks;
    // from then on the held peak only falls, a fixed step per tick.
    editor.setTrack(7);
    // Each tick needs freshly rendered audio first; without it no silence from track 7 would reach
    // the analyser to push the sine out.
    const auto tickAfterARender = [&] {
        fixture.host.renderSeconds(0.033);
        editor.curve.analyser.tick();
    };
    for (int tick = 0; tick < 8; ++tick)
        tickAfterARender();
    const float falling = spectrum[(size_t) loudest];
    EXPECT_LT(falling, peak - 4.0f);
    for (int tick = 0; tick < 5; ++tick)
        tickAfterARender();
    // Five ticks lower the held value by 3 dB in all, which is 0.6 dB a tick.
    EXPECT_NEAR(spectrum[(size_t) loudest], falling - 3.0f, 0.01f);
}
} // namespace quillon
