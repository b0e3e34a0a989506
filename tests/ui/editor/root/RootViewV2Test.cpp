/*
 * Pins down how the editor's root view is laid out, painted, opened on a project and wired to the
 * processor, its child views and its overlays. Tests that need a view create a RootViewRig, which
 * holds the host, its processor and the project, and call build() on it. Values set on the project
 * before build() show what the view reads at open; values set later reach it through listeners and
 * notifications. A direct call to onClick runs the handler at once, while triggerClick and some
 * view and undo updates go through posted messages, so those tests run the message loop before
 * they look. Checks on pixels and rectangles use the view's own coordinates on a 1074 by 563
 * canvas.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/PresetService.h"
#include "patterns/StepToggles.h"
#include "support/AnsweringConfirmPresenter.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/RealtimeAudioThread.h"
#include "support/ScopedTheme.h"
#include "support/ScopedWrapperType.h"
#include "support/TemporaryUserFolder.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/editor/root/MasterControlsOverlayView.h"
#include "ui/shell/widgets/RootViewHelpers.h"
#include "ui/editor/root/RootActions.h"
#include "ui/editor/root/RootViewV2.h"
#include "ui/shell/widgets/FileChooserPresenter.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
namespace
{
using Rect = juce::Rectangle<int>;

// A root view on a fresh processor of the given wrapper, laid out on its canvas.
struct RootViewRig
{
    // The members initialise in the order they are declared, not in the order of this list. The
    // wrapper type has to be in force before the host creates its processor, and the project
    // reference needs that processor, so the declarations must stay in the order wrapper, host,
    // project.
    explicit RootViewRig(juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_VST3)
        : wrapper(type), host(), project(*host.processor().projectState)
    {
    }

    // The caller owns the view and must let it go before the rig, since the view refers to the
    // rig's processor and project. A local view declared after the rig is destroyed first, which
    // gives that order. Tests that check start values change the project before this call.
    std::unique_ptr<RootViewV2> build()
    {
        auto view = std::make_unique<RootViewV2>(host.processor(), project);
        // Giving the view a size runs its resized(), which places the children. The rectangles
        // expected in the tests below hold for this size only.
        view->setBounds(0, 0, 1074, 563);
        return view;
    }

    ScopedWrapperType wrapper;
    HeadlessHost host;
    ProjectStateService& project;
};

// The snapshot covers the local bounds at scale 1, so a pixel in the image has the same
// coordinates as in the view.
juce::Image paintView(juce::Component& view) { return view.createComponentSnapshot(view.getLocalBounds(), true, 1.0f); }
} // namespace

TEST(RootViewV2Layout, EveryRectangleInThePlugInAndTheStandalone)
{
    for (const bool standalone : { false, true })
    {
        SCOPED_TRACE(standalone ? "standalone" : "plug-in");
        RootViewRig rig(standalone ? juce::AudioProcessor::wrapperType_Standalone
                                   : juce::AudioProcessor::wrapperType_VST3);
        auto view = rig.build();
        // The standalone's transport group is 147 wide instead of 99, as it also holds the tempo.
        // The 48 extra pixels push the undo, redo, instrument and MIDI buttons right, so undo
        // moves from 620 to 668. The settings button stays at 1000. The meter moves by only 24,
        // because it is centred between the MIDI button's right edge and the settings button: (826
        // + 1000) / 2 = 913 in the plug-in and (874 + 1000) / 2 = 937 in the standalone, less half
        // its width of 80.
        const int s = standalone ? 48 : 0;
        const std::vector<std::pair<juce::Component*, Rect>> expected {
            { &view->_wordmark, { 24, 19, 135, 30 } },
            { &view->_beatEditor, { 20, 78, 538, 344 } },
            { &view->_padStrip, { 588, 78, 452, 344 } },
            { &view->_generateButton, { 437, 471, 200, 51 } },
            { &view->_messageLabel, { 387, 534, 300, 20 } },
            { &view->_styleLabel, { 20, 463, 150, 14 } },
            { &view->_styleSelectorButton, { 20, 484, 150, 31 } },
            { &view->_layerLabel, { 218, 463, 168, 14 } },
            { &view->_layerSelector, { 218, 484, 168, 31 } },
            { &view->_componentLabel, { 677, 463, 156, 14 } },
            { &view->_componentSelector, { 677, 484, 156, 31 } },
            { &view->_densitySelector, { 917, 470, 123, 24 } },
            { &view->_tensionSelector, { 917, 498, 123, 24 } },
            { &view->_densityLabel, { 853, 470, 58, 24 } },
            { &view->_tensionLabel, { 853, 498, 58, 24 } },
            { &view->_presetGroup, { 183, 13, 275, 42 } },
            { &view->_transportGroup, { 494, 13, standalone ? 147 : 99, 42 } },
            { &view->_syncButton, { 500, 22, 46, 24 } },
            { &view->_playStopButton, { 550, 17, 37, 37 } },
            { &view->_undoButton, { 620 + s, 14, 40, 40 } },
            { &view->_redoButton, { 662 + s, 14, 40, 40 } },
            { &view->_instrumentToggleButton, { 742 + s, 14, 40, 40 } },
            { &view->_midiModeButton, { 786 + s, 14, 40, 40 } },
            { &view->_settingsButton, { 1000, 14, 40, 40 } },
            { &view->_volumeMeter, { standalone ? 897 : 873, 24, 80, 20 } },
            { &view->_presetAddButton, { 190, 18, 31, 31 } },
            { &view->_presetSelectorButton, { 226, 19, 150, 30 } },
            { &view->_previousPresetButton, { 382, 18, 31, 31 } },
            { &view->_nextPresetButton, { 419, 18, 31, 31 } },
        };
        // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports each
        // component that is out of place.
        for (const auto& [component, rect] : expected)
            EXPECT_EQ(component->getBounds(), rect) << component->getName();

        EXPECT_EQ(view->_tempoLabel.isVisible(), standalone);
        EXPECT_EQ(view->_bpmLabel.isVisible(), standalone);
        if (standalone)
        {
            EXPECT_EQ(view->_tempoLabel.getBounds(), Rect(591, 19, 38, 20));
            EXPECT_EQ(view->_bpmLabel.getBounds(), Rect(591, 40, 38, 12));
            EXPECT_EQ(view->_bpmLabel.getText(), "BPM");
        }
        else
        {
            // In a plug-in the tempo label is not merely hidden: it is never added to the view, so
            // it has no parent.
            EXPECT_EQ(view->_tempoLabel.getParentComponent(), nullptr);
        }
    }
}

TEST(RootViewV2Layout, TheFXTabSwapsThePadsForThePresetEditorUnlessTheInstrumentAreaIsOn)
{
    RootViewRig rig;
    auto view = rig.build();
    EXPECT_FALSE(view->_fxPresetEditor.isVisible());

    // The editor shows the FX lanes' current row (the first until one is picked) with its preset.
    view->_beatEditor.setFXRowPreset(0, 3);
    view->_beatEditor.selectTab(quillon::BeatEditorTab::fx);
    EXPECT_TRUE(view->_fxPresetEditor.isVisible());
    // The preset editor shares the pad strip's left edge, top and width but takes only 254 of its
    // 344 pixels in height.
    EXPECT_EQ(view->_fxPresetEditor.getBounds(), Rect(588, 78, 452, 254));
    EXPECT_EQ(view->_fxPresetEditor.row, view->_beatEditor.getSelectedFXRow());
    EXPECT_EQ(view->_fxPresetEditor.row, 0);
    EXPECT_EQ(view->_fxPresetEditor.preset, 3);
    // The strip itself stays in place on the FX tab; only its thumbnails are hidden to make room
    // for the preset editor.
    for (int pad = 0; pad < 16; ++pad)
        EXPECT_FALSE(view->_padStrip.getThumbnail(pad).isVisible()) << pad;

    // The track is set on the processor before the click, because the instrument area takes its
    // selected track from there when it opens.
    rig.host.processor().selectedInstrument = 4;
    view->_instrumentToggleButton.triggerClick();
    // triggerClick only posts the click. Without this run of the message loop the checks below
    // would see the state from before it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_TRUE(view->_instrumentToggleButton.getToggleState());
    EXPECT_EQ(view->_instrumentView.selectedTrack, 4) << "the area opens on the track last used";
    EXPECT_FALSE(view->_fxPresetEditor.isVisible());
    EXPECT_FALSE(view->_padStrip.isVisible());
    EXPECT_EQ(view->_instrumentView.getParentComponent(), view.get());
    EXPECT_EQ(view->_instrumentView.getBounds(), Rect(588, 78, 452, 344));
    // The thumbnails' timer runs only while the area is attached to the view; the second click
    // below has to stop it again.
    EXPECT_TRUE(view->_instrumentView.thumbnails.isTimerRunning());
    EXPECT_TRUE(view->_beatEditor.isVisible()) << "the beat editor stays beside the area";

    view->_instrumentToggleButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(view->_instrumentView.getParentComponent(), nullptr);
    EXPECT_FALSE(view->_instrumentView.thumbnails.isTimerRunning());
    EXPECT_TRUE(view->_padStrip.isVisible());
    // The FX tab stayed selected behind the instrument area, so closing the area brings back the
    // preset editor and not the pad thumbnails.
    EXPECT_TRUE(view->_fxPresetEditor.isVisible());

    view->_beatEditor.selectTab(quillon::BeatEditorTab::step);
    EXPECT_FALSE(view->_fxPresetEditor.isVisible());
    EXPECT_TRUE(view->_padStrip.getThumbnail(0).isVisible());
}

TEST(RootViewV2Layout, ThePresetEditorAndTheFXLanesFollowEachOther)
{
    RootViewRig rig;
    auto view = rig.build();
    view->_beatEditor.selectTab(quillon::BeatEditorTab::fx);
    auto& editor = view->_fxPresetEditor;
    auto& lanes = view->_beatEditor.fxView;
    // Clicks a button and lets the message loop run for 10 ms, so that the posted click has been
    // handled when the lambda returns.
    auto click = [](juce::Button& button) {
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    };

    // A row picked in the lanes opens it with its preset in the editor.
    lanes.rowPreset[2] = 3;
    lanes.focusRow(2);
    EXPECT_EQ(editor.row, 2);
    EXPECT_EQ(editor.preset, 3);

    // A preset chosen in the editor becomes the lanes' preset of that row.
    click(editor.presetButtons[1]);
    EXPECT_EQ(lanes.rowPreset[2], 1);
    EXPECT_EQ(lanes.currentRow, 2);

    // The pad arrows select pads as a click on a thumbnail does, wrapping at both ends.
    rig.project.setSelectedBeat(15);
    click(editor.nextPadButton);
    EXPECT_EQ(rig.project.getSelectedBeat(), 0);
    click(editor.previousPadButton);
    EXPECT_EQ(rig.project.getSelectedBeat(), 15);
}

TEST(RootViewV2Layout, TheEqEditorCoversBeatEditorAndPadStrip)
{
    RootViewRig rig;
    auto view = rig.build();
    view->_showEqEditor(2);
    ASSERT_NE(view->_eqEditor, nullptr);
    // The editor spans from the beat editor's left edge at 20 to the pad strip's right edge at 588
    // + 452 = 1040. It ends at 78 + 465 = 543, below the controls under the beat editor and 20
    // pixels above the view's bottom.
    EXPECT_EQ(view->_eqEditor->getBounds(), Rect(20, 78, 1020, 465));

    view->_showSampleBrowser(2);
    ASSERT_NE(view->_sampleBrowser, nullptr);
    EXPECT_EQ(view->_sampleBrowser->getBounds(), Rect(588, 78, 452, 344));
    // Called directly because setting the same size again would not run it. Overlays that are open
    // must keep their rectangles when the view lays itself out anew.
    view->resized();
    EXPECT_EQ(view->_eqEditor->getBounds(), Rect(20, 78, 1020, 465));
    EXPECT_EQ(view->_sampleBrowser->getBounds(), Rect(588, 78, 452, 344));
}

TEST(RootViewV2Paint, BothThemesAndNoShadowForAnEmptyBeatEditor)
{
    for (const int mode : { 0, 1 })
    {
        // The theme has to be set before the rig and the view exist, so that both are created and
        // painted with its colours.
        ScopedTheme theme(mode);
        RootViewRig rig;
        auto view = rig.build();
        const auto image = paintView(*view);
        // The shadow darkens the background just under the beat editor's bottom edge.
        const auto under = image.getPixelAt(300, 426);
        EXPECT_FALSE(pixelIs(image, 300, 426, theme::Palette::windowBackground, 2)) << mode;
        EXPECT_LT(under.getBrightness(), theme::Palette::windowBackground.getBrightness());
        EXPECT_TRUE(pixelIs(image, 5, 300, theme::Palette::windowBackground, 2));
        // The pads and the side panel cover most of the strip's area; the strip has no background.
        const auto strip = image.getClippedImage(view->_padStrip.getBounds());
        EXPECT_LT(countPixels(strip, theme::Palette::windowBackground, 2), strip.getWidth() * strip.getHeight() / 2)
            << "the pad strip";

        // A width of 0 makes the beat editor's bounds empty. paint() is then called directly, so
        // only the view's own drawing reaches the image and none of its children's. With no
        // shadow, each of the 1074 * 563 pixels has exactly the background colour, hence the
        // tolerance of 0.
        view->_beatEditor.setBounds(20, 78, 0, 344);
        juce::Image bare(juce::Image::ARGB, 1074, 563, true);
        {
            // The inner scope ends the Graphics object before the pixels are counted, so its
            // drawing is complete by then.
            juce::Graphics g(bare);
            view->paint(g);
        }
        EXPECT_EQ(countPixels(bare, theme::Palette::windowBackground, 0), 1074 * 563) << "no shadow";
    }
}

TEST(RootViewV2StartStates, AFreshProject)
{
    RootViewRig rig;
    auto view = rig.build();
    EXPECT_FALSE(view->_undoButton.isEnabled());
    EXPECT_FALSE(view->_redoButton.isEnabled());
    // A plug-in starts synced to the host, and the play button stays disabled as long as that
    // holds. Turning sync off enables it, as the key test further down shows.
    EXPECT_TRUE(view->_syncButton.getToggleState());
    EXPECT_TRUE(view->_syncButton.isEnabled());
    EXPECT_FALSE(view->_playStopButton.isEnabled());
    EXPECT_FALSE(view->_playStopButton.getToggleState());
    EXPECT_FALSE(view->_midiModeButton.getToggleState());
    EXPECT_FALSE(view->_instrumentToggleButton.getToggleState());
    EXPECT_EQ(view->_presetSelectorButton.getButtonText(), rig.project.presetService->presetName.toString());
    EXPECT_EQ(view->_styleSelectorButton.getButtonText(), rig.project.getPromptGenre(rig.project.getSelectedPrompt()));
    EXPECT_TRUE(view->_componentSelector.segments[0].getToggleState()) << "Notes";
    EXPECT_TRUE(view->_generateButton.isEnabled());
    EXPECT_FALSE(view->_generateButton.running);
    EXPECT_EQ(view->_messageLabel.getText(), "");
    EXPECT_EQ(view->_fxPresetEditor.getParentComponent(), view.get());
    EXPECT_FALSE(view->_fxPresetEditor.isVisible());
    // The instrument view and the export overlay are members that exist from the start but get a
    // parent only when opened. The settings view is different: it is created on demand, so here
    // its pointer is null.
    EXPECT_EQ(view->_instrumentView.getParentComponent(), nullptr);
    EXPECT_EQ(view->_waveformExportOverlay.getParentComponent(), nullptr);
    EXPECT_EQ(view->_settingsView, nullptr);
    EXPECT_EQ(view->_undoButton.getTooltip(), helpText("top.undo"));
    EXPECT_EQ(view->_volumeMeter.getTooltip(), helpText("top.meter"));
    EXPECT_EQ(view->_generateButton.getTooltip(), helpText("gen.generate"));
    EXPECT_TRUE(view->_volumeMeter.isTimerRunning());
    EXPECT_TRUE(static_cast<bool>(rig.host.processor().padChangeCallback));
    // The processor outlives the view. A callback left behind would call into a destroyed view at
    // the next pad change, so the view has to clear it when it goes.
    view.reset();
    EXPECT_FALSE(static_cast<bool>(rig.host.processor().padChangeCallback)) << "removed with the view";
}

TEST(RootViewV2StartStates, ProjectValuesShownAtOpen)
{
    RootViewRig rig;
    auto& project = rig.project;
    // These values are written with a null undo manager, so they leave no undo step. Only the
    // "Anything" property below does.
    project.getProjectState().setProperty(keys::MidiModeKey, true, nullptr);
    project.getProjectState().setProperty(keys::PadLayers, 4, nullptr);
    // The segments run against the stored levels: level 2 lights segment 1 and level 1 lights
    // segment 2, that is, segment 3 - level for these two.
    project.getPrompt(project.getSelectedPrompt()).setProperty(keys::PromptDensityLevel, 2, nullptr);
    project.getPrompt(project.getSelectedPrompt()).setProperty(keys::PromptIntensityLevel, 1, nullptr);
    project.superTemporaryState.setProperty(keys::IsEventGenerationRunning, true, nullptr);
    project.setMessageLabel("Generating 12 tracks...");
    // Clearing the history and opening a new transaction leaves exactly one step to undo, so that
    // a single undo() empties the undo side and fills the redo side.
    project.undoManager.clearUndoHistory();
    project.undoManager.beginNewTransaction("edit");
    project.getProjectState().setProperty("Anything", 1, &project.undoManager);

    auto view = rig.build();
    EXPECT_TRUE(view->_midiModeButton.getToggleState());
    EXPECT_TRUE(view->_undoButton.isEnabled());
    EXPECT_FALSE(view->_redoButton.isEnabled());
    EXPECT_FALSE(view->_layerSelector.chips[0].getToggleState());
    EXPECT_FALSE(view->_layerSelector.chips[1].getToggleState());
    EXPECT_TRUE(view->_layerSelector.chips[2].getToggleState());
    EXPECT_TRUE(view->_densitySelector.segments[1].getToggleState()) << "2 is Mid";
    EXPECT_TRUE(view->_tensionSelector.segments[2].getToggleState()) << "1 is High";
    EXPECT_FALSE(view->_generateButton.isEnabled());
    EXPECT_TRUE(view->_generateButton.running);
    // JUCE keeps a component's alpha in 8 bits, so 0.5 comes back as a neighbouring step of 1/255
    // and needs a tolerance. The value 1.0 is stored exactly and can be compared as it is further
    // down.
    EXPECT_NEAR(view->_generateButton.getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ(view->_messageLabel.getText(), "Generating 12 tracks...");

    // A property change on a value tree calls its listeners before setProperty returns, so the
    // button can be checked on the next line without running messages.
    project.superTemporaryState.setProperty(keys::IsEventGenerationRunning, false, nullptr);
    EXPECT_TRUE(view->_generateButton.isEnabled());
    EXPECT_FALSE(view->_generateButton.running);
    EXPECT_EQ(view->_generateButton.getAlpha(), 1.0f);

    project.undoManager.undo();
    drainMessages(); // the undo manager announces its changes by message
    EXPECT_FALSE(view->_undoButton.isEnabled());
    EXPECT_TRUE(view->_redoButton.isEnabled());
}

// Bit i of the mask stands for chip i: 4 is binary 100 and lights only chip 2, and 3 is binary 011
// and lights chips 0 and 1. With no mask stored, all three chips are on.
TEST(RootViewV2StartStates, LayerChipsByMask)
{
    struct Case
    {
        // A void value means that the project has no mask property at all, which is not the same
        // as a mask of 0.
        juce::var mask;
        std::array<bool, 3> on;
    };
    for (const auto& c : { Case { juce::var(), { true, true, true } }, Case { 4, { false, false, true } },
                           Case { 3, { true, true, false } } })
    {
        RootViewRig rig;
        if (! c.mask.isVoid())
            rig.project.getProjectState().setProperty(keys::PadLayers, c.mask, nullptr);
        else
            rig.project.getProjectState().removeProperty(keys::PadLayers, nullptr);
        // The view is built after the mask is in place, so this checks the chips as first shown
        // and not as updated by a later change.
        auto view = rig.build();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(view->_layerSelector.chips[(size_t) i].getToggleState(), c.on[(size_t) i])
                << c.mask.toString() << " chip " << i;
    }
}

TEST(RootViewV2StartStates, LevelTooltipsFollowTheTarget)
{
    RootViewRig rig;
    auto view = rig.build();
    // Target 0 comes last because a fresh view already starts on it. Placed first, its case would
    // pass even if selecting a segment did nothing.
    const std::vector<std::tuple<int, const char*, const char*>> cases {
        { 1, "gen.density.locks", "gen.tension.locks" },
        { 2, "gen.density.fx", "gen.tension.fx" },
        { 0, "gen.density.notes", "gen.tension.notes" },
    };
    for (const auto& [target, density, tension] : cases)
    {
        // The second argument tells the view which selector sent the call; the component selector
        // is the one that changes the target.
        view->onDidSelectSegment(target, &view->_componentSelector);
        EXPECT_EQ(view->_selectedComponent, target);
        EXPECT_EQ(view->_densitySelector.getTooltip(), helpText(density));
        EXPECT_EQ(view->_tensionSelector.getTooltip(), helpText(tension));
        // The tooltip is looked up on the component under the mouse, which is a segment and not
        // the selector around it, so the segments have to carry the text too.
        for (auto& segment : view->_densitySelector.segments)
            EXPECT_EQ(segment.getTooltip(), helpText(density));
        // Two empty texts would also compare equal, so the checks above mean something only if the
        // help text has content.
        EXPECT_FALSE(helpText(density).isEmpty());
    }
}

// Activation at open depends on the selected pad having a rendered path that is a file. The text
// written here is not audio, so the view's activation does not rest on decoding the contents. A
// folder at the same path exists too but must leave the audio slot alone.
TEST(RootViewV2StartStates, ARenderedSelectedPadIsActivatedAtOpenButNotAFolder)
{
    for (const bool folder : { false, true })
    {
        RootViewRig rig;
        juce::TemporaryFile temp(".wav");
        const auto path = temp.getFile();
        if (folder)
            path.createDirectory();
        else
            path.replaceWithText("not really audio");
        rig.project.setSelectedBeat(5);
        rig.project.renderedBeatFiles[5] = path.getFullPathName();
        rig.project.padTrims[5] = -6.0f;
        // The slot starts at 0, which differs from pad 5, so a later value of 5 can come only from
        // the activation.
        rig.host.processor().padAudio.audioSlot = 0;
        auto view = rig.build();
        EXPECT_EQ(rig.host.processor().padAudio.audioSlot, folder ? 0 : 5) << folder;
        // And again when a project is loaded under the open view.
        rig.host.processor().padAudio.audioSlot = 0;
        rig.project.notifyDidSetProjectState();
        EXPECT_EQ(rig.host.processor().padAudio.audioSlot, folder ? 0 : 5) << folder;
        if (folder)
        {
            path.deleteRecursively();
        }
        else
        {
            // A trim of -6 dB is a gain of 10^(-6/20), about 0.501. It is checked only for the
            // file, since the folder never activates the pad.
            EXPECT_NEAR(rig.host.processor().padAudio.slotGain[5], 0.501f, 0.001f);
        }
    }
}

TEST(RootViewV2Notifications, PadActivationGainAndRefusedPads)
{
    RootViewRig rig;
    auto view = rig.build();
    auto& processor = rig.host.processor();
    // A trim of -100 dB counts as silence: the gain must be exactly 0, where the plain formula
    // would leave 0.00001.
    rig.project.padTrims[3] = -100.0f;
    view->onDidActivatePad(3);
    EXPECT_EQ(processor.padAudio.audioSlot, 3);
    EXPECT_EQ(processor.padAudio.slotGain[3], 0.0f);

    // Valid pads run from 0 to 15, so -1 and 16 are the nearest values outside. A refused pad
    // leaves the slot where the last valid activation put it, at 3.
    for (const int pad : { -1, 16, 1000 })
    {
        view->onDidActivatePad(pad);
        EXPECT_EQ(processor.padAudio.audioSlot, 3) << pad;
    }

    // With false the callback leaves the audio slot unchanged; with true it activates the pad as
    // well, and a trim of 0 dB gives it a gain of 1.
    processor.padChangeCallback(7, false);
    EXPECT_TRUE(view->_beatEditor.isVisible());
    EXPECT_EQ(processor.padAudio.audioSlot, 3);
    rig.project.padTrims[7] = 0.0f;
    processor.padChangeCallback(7, true);
    EXPECT_EQ(processor.padAudio.audioSlot, 7);
    EXPECT_EQ(processor.padAudio.slotGain[7], 1.0f);
}

// The window activates pads on the message thread while the host's audio thread switches pads
// and plays their rendered audio: the pad the window activated last is the one heard.
TEST(RootViewV2Notifications, PadsActivatedWhileTheAudioThreadSwitchesPads)
{
    RootViewRig rig;
    auto view = rig.build();
    auto& processor = rig.host.processor();
    // The final check compares a block's peak with the slot's level to within 0.0001, so nothing
    // between the slot and the output may alter the level.
    processor.masterBusBypassed.store(true);
    // Every pad's rendered audio holds a level of its own.
    const auto levelOf = [](int pad) { return 0.02f * (float) (pad + 1); };
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        auto command = EngineCommand::make(EngineCommand::SetSlotAudio);
        command.slot = pad;
        command.slotAudio = new juce::AudioBuffer<float>(2, 4410);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill(command.slotAudio->getWritePointer(ch), levelOf(pad), 4410);
        command.slotAudioRate = 44100.0;
        // All pads' buffers are queued before the audio thread below starts to run, so the queue
        // must have room for them together; a refused push ends the test.
        ASSERT_TRUE(processor.pushCommand(command));
        rig.project.padTrims[(size_t) pad] = 0.0f;
    }

    RealtimeAudioThread audio(processor, 44100.0, 512);
    audio.setPlaying(true);
    audio.start();
    // Waits until the audio thread has played the given number of further blocks, and keeps the
    // message loop running meanwhile so that posted work is still handled. It returns false if the
    // blocks do not arrive within the time limit, which the callers turn into a failure.
    const auto playBlocks = [&](int blocks) {
        const int until = audio.blocksPlayed() + blocks;
        return runMessageLoopUntil([&] { return audio.blocksPlayed() >= until; }, 20000);
    };
    // The fixed seed gives the same sequence of pads on each run. How the two threads interleave
    // still varies.
    std::mt19937 random(5);
    int hostPad = 0;
    for (int i = 0; i < 300; ++i)
    {
        // The host's automation picks pads, which the audio thread switches to at its bars.
        if (i % 10 == 0)
        {
            hostPad = (int) (random() % kNumPads);
            // A host parameter takes a value from 0 to 1, so the pad is divided by the highest
            // index: with 16 pads, pad 5 becomes 5/15.
            processor.parameters.pad->setValueNotifyingHost((float) hostPad / (kNumPads - 1));
        }
        view->onDidActivatePad((int) (random() % kNumPads));
        ASSERT_TRUE(playBlocks(1));
    }
    // The last pad switch is over before the window's last activation.
    ASSERT_TRUE(runMessageLoopUntil([&] { return processor.player.playingBeat.load() == hostPad; }, 20000));
    ASSERT_TRUE(playBlocks(4));
    view->onDidActivatePad(9);
    // Twenty blocks of 512 frames are about 0.23 seconds at 44100 Hz. They give the change to pad
    // 9 time to settle before the measured blocks begin.
    ASSERT_TRUE(playBlocks(20));
    const int from = audio.blocksPlayed();
    ASSERT_TRUE(playBlocks(10));
    // The thread is stopped before its recorded blocks are read, so it no longer adds to them
    // during the loop. The count taken as "from" is the index of the first block after the
    // settling time, and the ten that follow are known to exist.
    audio.stop();
    for (int b = from; b < from + 10; ++b)
        EXPECT_NEAR(audio.blocks()[(size_t) b].peak, levelOf(9), 1e-4f) << "block " << b;
}

TEST(RootViewV2Notifications, AStateLoadRefreshesTheTopBar)
{
    RootViewRig rig;
    auto view = rig.build();
    rig.project.getProjectState().setProperty(keys::MidiModeKey, true, nullptr);
    // Changing the name directly does not go through a preset load, so it is the state
    // notification below that has to bring it into the selector.
    rig.project.presetService->presetName = "Something else";
    rig.project.notifyDidSetProjectState();
    EXPECT_TRUE(view->_midiModeButton.getToggleState());
    EXPECT_EQ(view->_presetSelectorButton.getButtonText(), "Something else");
}
} // namespace quillon::test

namespace quillon::test
{
// Returning true from keyPressed consumes a key; returning false lets it travel on. G is consumed
// even when the button cannot act, whereas Shift+G is left alone. Space is passed on while the
// view follows the host and becomes play or stop once sync is off.
TEST(RootViewV2Keys, GIsConsumedEvenWhileDisabledAndSpaceGoesToTheHostWhileSynced)
{
    RootViewRig rig;
    auto view = rig.build();
    rig.project.superTemporaryState.setProperty(keys::IsEventGenerationRunning, true, nullptr);
    EXPECT_TRUE(view->keyPressed(juce::KeyPress('g', 0, 'g')));
    EXPECT_EQ(getMessageLabel(rig.project), "") << "no generation started while one runs";
    EXPECT_FALSE(view->keyPressed(juce::KeyPress('g', juce::ModifierKeys::shiftModifier, 'G')));

    EXPECT_FALSE(view->keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    view->_syncButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_FALSE(view->_syncButton.getToggleState());
    EXPECT_TRUE(view->_playStopButton.isEnabled());
    EXPECT_TRUE(view->keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    drainMessages(); // the key clicks the button as a posted click does
    EXPECT_TRUE(rig.host.processor().isPlaying.load());
    EXPECT_TRUE(view->_playStopButton.getToggleState());
}

TEST(RootViewV2Actions, TheStandaloneTempoFieldWritesTheInternalTempo)
{
    RootViewRig rig(juce::AudioProcessor::wrapperType_Standalone);
    rig.host.processor().internalTempo = 92.5;
    auto view = rig.build();
    EXPECT_EQ(view->_tempoLabel.getText(), "92.5");
    // The synchronous notification runs the label's change handler inside setText, so the result
    // can be read at once. The tempo is kept to two decimals, so 120.456 becomes 120.46 in the
    // processor and in the label.
    view->_tempoLabel.setText("120.456", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ(rig.host.processor().internalTempo.load(), 120.46);
    EXPECT_EQ(view->_tempoLabel.getText(), "120.46");
    // An empty entry holds no tempo, so the processor keeps 120.46 and the label is written back
    // to show it.
    view->_tempoLabel.setText("", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ(rig.host.processor().internalTempo.load(), 120.46);
    EXPECT_EQ(view->_tempoLabel.getText(), "120.46");
}
} // namespace quillon::test

namespace quillon::test
{
TEST(RootViewV2Keys, GFillsTheSelectedPad)
{
    RootViewRig rig;
    // What the Generate button looked like at each change of the running flag; a warm generator
    // may finish within one pass of the message loop. Registered before the view, so the view
    // (called in reverse order of registration) has handled each change first.
    struct RunningWatch : juce::ValueTree::Listener
    {
        // Stays null until the view is built. Changes of the flag before that are ignored, because
        // there is no button to read yet.
        RootViewV2* view = nullptr;
        std::vector<std::pair<bool, bool>> seen; // flag, button enabled
        void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override
        {
            if (property == keys::IsEventGenerationRunning && view != nullptr)
                seen.emplace_back((bool) tree.getProperty(property), view->_generateButton.isEnabled());
        }
    } watch;
    rig.project.superTemporaryState.addListener(&watch);
    auto view = rig.build();
    watch.view = view.get();
    rig.project.setSelectedBeat(0);
    // The beat is kept as XML text so that the comparison after generation covers everything
    // stored for the pad, not one chosen property.
    const auto before = rig.project.getBeat(0).toXmlString();

    ASSERT_TRUE(view->keyPressed(juce::KeyPress('g', 0, 'g')));
    EXPECT_TRUE(watch.seen.empty()) << "the key posts its click";
    // Two entries mean that the flag has gone on and off again, so the run is over. Waiting on the
    // recorded changes and not on the flag itself cannot miss a run that starts and ends between
    // two looks.
    ASSERT_TRUE(runMessageLoopUntil([&] { return watch.seen.size() >= 2; }, 30000));
    rig.project.superTemporaryState.removeListener(&watch);
    // While the flag is true the button is disabled, and when it turns false the button is enabled
    // again. The exact list also rules out a second run.
    EXPECT_EQ(watch.seen, (std::vector<std::pair<bool, bool>> { { true, false }, { false, true } }));
    EXPECT_NE(rig.project.getBeat(0).toXmlString(), before) << "the pad holds the new beat";
    EXPECT_TRUE(view->_generateButton.isEnabled());
    EXPECT_FALSE(view->_generateButton.running);
    // The undo manager announces its change by message, so the undo button is up to date only
    // after the messages are handled.
    drainMessages();
    EXPECT_TRUE(view->_undoButton.isEnabled());
}
} // namespace quillon::test

namespace quillon::test
{
namespace
{
// Builds a single left-over-free event for calling mouseDown directly, without the desktop's
// mouse. The component is both the receiver and the origin, so the position is in its own
// coordinates. The same position serves as the point of the press, with one click and no drag.
juce::MouseEvent clickAt(juce::Component& component, juce::Point<int> position)
{
    const auto at = position.toFloat();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             at,
             {},
             1.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &component,
             &component,
             juce::Time::getCurrentTime(),
             at,
             juce::Time::getCurrentTime(),
             1,
             false };
}
} // namespace

// The panel is 120 wide and centred under the meter: 913 - 60 = 853. Its top is 6 pixels below the
// meter, at 24 + 20 + 6 = 50. A centre of 30 would put it at -30, so it is held at 0; a centre of
// 1060 would put it at 1000, so it is held at 1074 - 120 = 954.
TEST(RootViewV2Overlays, MasterPopupPanelUnderTheMeterKeptInsideTheView)
{
    const auto panelAtCentre = [](int centre) {
        return MasterControlsOverlayView::panelFor({ centre - 40, 24, 80, 20 }, 1074);
    };
    EXPECT_EQ(panelAtCentre(913), Rect(853, 50, 120, 104));
    EXPECT_EQ(panelAtCentre(30).getX(), 0);
    EXPECT_EQ(panelAtCentre(1060).getX(), 954);
}

TEST(RootViewV2Overlays, TheMeterOpensTheMasterPopupAndAClickOutsideClosesIt)
{
    RootViewRig rig;
    auto view = rig.build();
    view->_volumeMeter.onClick();
    ASSERT_NE(view->_masterControlsOverlay, nullptr);
    auto* popup = dynamic_cast<MasterControlsOverlayView*>(view->_masterControlsOverlay.get());
    ASSERT_NE(popup, nullptr);
    // The popup covers the whole view and not only its panel, so that a click beside the panel
    // reaches it and can close it.
    EXPECT_EQ(popup->getBounds(), view->getLocalBounds());
    EXPECT_EQ(popup->panelBounds, Rect(853, 50, 120, 104));
    // The knob sits in the panel with a margin of 10 at the sides and 8 above and below: 853 + 10
    // = 863, 50 + 8 = 58, 120 - 20 = 100 and 104 - 16 = 88.
    EXPECT_EQ(popup->volumeKnob.getBounds(), Rect(863, 58, 100, 88));
    EXPECT_EQ(popup->volumeKnob.slider.getTooltip(), helpText("top.volume"));

    view->_volumeMeter.onClick();
    EXPECT_EQ(view->_masterControlsOverlay.get(), popup) << "a second one is refused";

    // The panel spans x from 853 to 973 and y from 50 to 154, so (900, 100) lies on it and (100,
    // 300) well outside.
    popup->mouseDown(clickAt(*popup, { 900, 100 }));
    EXPECT_EQ(view->_masterControlsOverlay.get(), popup) << "a click on the panel keeps it";

    popup->mouseDown(clickAt(*popup, { 100, 300 }));
    // The slot is already empty when mouseDown returns, with no message in between, so the raw
    // popup pointer must not be used from here on.
    EXPECT_EQ(view->_masterControlsOverlay, nullptr);
}
TEST(RootViewV2Overlays, TheWaveButtonOpensTheExportOverlayWhoseMixCardRendersTheSelectedPad)
{
    RootViewRig rig;
    auto view = rig.build();
    rig.project.setSelectedBeat(2);
    // These steps are what makes stem 0 available in the overlay below. Nothing is placed for stem
    // 1, which therefore has to be reported as unavailable.
    for (int step : { 0, 4, 8, 12 })
        ASSERT_TRUE(toggleStep(rig.project, 0, step, true, true));

    view->_beatEditor.exportButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    auto& overlay = view->_waveformExportOverlay;
    ASSERT_EQ(overlay.getParentComponent(), view.get());
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.getBounds(), view->getLocalBounds());
    EXPECT_EQ(overlay.padIndex, 2);
    EXPECT_TRUE(overlay.stemAvailable[0]);
    EXPECT_FALSE(overlay.stemAvailable[1]);

    // The mix card goes through the real export service and its offline render.
    ASSERT_TRUE(overlay.onRequestAudio);
    overlay.onRequestAudio();
    // The wait ends on failure as well as on success, so a failed render is reported at once with
    // its status text and does not use up the whole time limit.
    ASSERT_TRUE(runMessageLoopUntil(
        [&] {
            return overlay.audioState == WaveformExportOverlay::ready
                   || overlay.audioState == WaveformExportOverlay::failed;
        },
        120000));
    ASSERT_EQ(overlay.audioState, WaveformExportOverlay::ready) << overlay.audioStatus;
    EXPECT_TRUE(juce::File(overlay.audioFile).existsAsFile()) << overlay.audioFile;
    EXPECT_GT(juce::File(overlay.audioFile).getSize(), 44);

    overlay.mouseDown(clickAt(overlay, { 500, 400 }));
    // The overlay is a member of the view, so dismissing it detaches and hides it but does not
    // destroy it; the reference stays valid.
    EXPECT_EQ(overlay.getParentComponent(), nullptr);
    EXPECT_FALSE(overlay.isVisible());
}
} // namespace quillon::test

namespace quillon::test
{
namespace
{
// A save dialog that answers at once with a file the test picked (an empty file: cancelled).
struct AnsweringSaveDialog : FileChooserPresenter
{
    juce::File answer;
    SaveDialogRequest asked;
    int asks = 0;
    // The callback runs before showSave returns, so a test can check the outcome right after the
    // button's onClick. The request is recorded first, which keeps it available whatever the
    // callback does.
    void showSave(const SaveDialogRequest& request, std::function<void(const juce::File&)> done) override
    {
        asked = request;
        ++asks;
        done(answer);
    }
};
} // namespace

TEST(RootViewV2Overlays, KitEqAndSampleBrowserSlotsRefuseASecondOneAndCloseThemselves)
{
    RootViewRig rig;
    auto view = rig.build();
    // A real click flips the toggle before it calls onClick. Setting the state silently and then
    // calling the handler has the same effect without waiting for a message.
    view->_instrumentToggleButton.setToggleState(true, juce::dontSendNotification);
    view->_instrumentToggleButton.onClick();
    auto& area = view->_instrumentView;
    area.onIncompatibleSample();
    EXPECT_EQ(view->_messageLabel.getText(), "Error: incompatible audio file format.");

    area.drumKitsButton.onClick(); // the area's own buttons reach the overlays
    auto* kits = view->_drumKitView.get();
    ASSERT_NE(kits, nullptr);
    EXPECT_EQ(kits->getParentComponent(), view.get());
    EXPECT_EQ(kits->getBounds(), view->getLocalBounds());
    area.onShowDrumKits();
    EXPECT_EQ(view->_drumKitView.get(), kits) << "refused while open";

    area.selectTrack(3);
    area.editView.eqButton.onClick();
    auto* eq = view->_eqEditor.get();
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->track, 3);
    EXPECT_EQ(eq->getBounds(), Rect(20, 78, 1020, 465));
    area.onShowEqEditor(5);
    EXPECT_EQ(view->_eqEditor.get(), eq);
    // A track change inside the EQ editor has to reach both the processor and the instrument area,
    // so that the area still shows the right track once the editor is closed.
    eq->onTrackChanged(6);
    EXPECT_EQ(rig.host.processor().selectedInstrument, 6);
    EXPECT_EQ(area.selectedTrack, 6);

    // The sample browser opens below an open EQ editor, over the pad strip's rectangle.
    area.onShowSampleBrowser(3);
    // A SafePointer turns null when its component is destroyed. That lets the checks below tell a
    // browser that is only detached from one that is gone.
    juce::Component::SafePointer<SampleFileBrowserView> browser(view->_sampleBrowser.get());
    ASSERT_NE(browser.getComponent(), nullptr);
    EXPECT_EQ(browser->targetTrack, 3);
    EXPECT_FALSE(browser->onUseFolder) << "sample mode";
    EXPECT_EQ(browser->getBounds(), view->_padStrip.getBounds());
    // Children with a higher index are drawn later and lie on top, so the browser's index must be
    // the lower one even though it was opened last.
    EXPECT_LT(view->getIndexOfChildComponent(browser), view->getIndexOfChildComponent(eq));
    area.onShowSampleBrowser(4);
    EXPECT_EQ(view->_sampleBrowser.get(), browser.getComponent()) << "refused while open";

    // Closing: the kit overlay on a posted message; the EQ editor one message after DONE, once its
    // click has returned; the sample browser is detached at once and destroyed one message later.
    kits->kitView.onDone();
    // The slot still holds the kit overlay right after onDone. It is checked again after the
    // messages have run.
    EXPECT_NE(view->_drumKitView, nullptr);
    eq->doneButton.onClick();
    EXPECT_EQ(view->_eqEditor.get(), eq) << "still alive inside its own click";
    drainMessages();
    EXPECT_EQ(view->_eqEditor, nullptr);
    browser->doneButton.onClick();
    EXPECT_EQ(view->_sampleBrowser, nullptr);
    ASSERT_NE(browser.getComponent(), nullptr) << "still alive inside its own click";
    EXPECT_EQ(browser->getParentComponent(), nullptr);
    drainMessages();
    EXPECT_EQ(browser.getComponent(), nullptr);
    EXPECT_EQ(view->_drumKitView, nullptr);

    // Turning the instrument area off closes the sample browser too.
    area.onShowSampleBrowser(1);
    ASSERT_NE(view->_sampleBrowser, nullptr);
    // The toggle is set to off by hand before the handler runs, for the same reason as when the
    // area was opened above.
    view->_instrumentToggleButton.setToggleState(false, juce::dontSendNotification);
    view->_instrumentToggleButton.onClick();
    EXPECT_EQ(view->_sampleBrowser, nullptr);
    // Handling the messages here finishes off the browser that was just detached, before the next
    // one is opened.
    drainMessages();

    // An EQ editor opened over the sample browser lies above it.
    area.onShowSampleBrowser(2);
    area.onShowEqEditor(2);
    EXPECT_GT(view->getIndexOfChildComponent(view->_eqEditor.get()),
              view->getIndexOfChildComponent(view->_sampleBrowser.get()));
}

TEST(RootViewV2Overlays, SettingsReplaceAnOpenOneAndEveryOverlayPaintsInBothThemes)
{
    for (const int mode : { 0, 1 })
    {
        ScopedTheme theme(mode);
        RootViewRig rig;
        auto view = rig.build();
        view->_checkShowSettingsView();
        juce::Component::SafePointer<juce::Component> first(view->_settingsView.get());
        // Unlike the kit, EQ and sample browser slots, which refuse a second one, the settings
        // slot destroys the open view and creates a new one.
        view->_checkShowSettingsView();
        EXPECT_NE(view->_settingsView.get(), first.getComponent());
        EXPECT_EQ(first.getComponent(), nullptr) << "the replaced one is destroyed";
        view->_closeSettingsView();
        // The settings view must be gone before the snapshot below, or it could cover the pixels
        // that are compared.
        drainMessages();

        view->_showDrumKitView();
        const auto image = paintView(*view);
        // The kit overlay fills the view from its top-left corner, so the panel's position inside
        // the overlay is also its position in the image. The offset of 30 by 60 lands inside the
        // panel.
        const auto inPanel = view->_drumKitView->kitView.getBounds().getTopLeft() + juce::Point<int>(30, 60);
        EXPECT_NE(image.getPixelAt(inPanel.x, inPanel.y), image.getPixelAt(5, 300)) << "the kit panel is not dimmed";
        // The backdrop outside the kit panel is dimmed, not hidden.
        EXPECT_NE(image.getPixelAt(5, 300), theme::Palette::windowBackground) << mode;
    }
}

TEST(RootViewV2Notifications, TheWaveButtonSpinsWhileAMixRendersAndStopsOnDismissal)
{
    RootViewRig rig;
    auto view = rig.build();
    auto& wave = view->_beatEditor.exportButton;

    // The angle is set to something other than 0 so that the reset by the start can be seen. A
    // second start while the spin runs must not reset it, which would make the icon jump.
    wave.rotation = 1.5f;
    view->onDidStartExport();
    EXPECT_FALSE(wave.isEnabled());
    EXPECT_TRUE(wave.isTimerRunning());
    EXPECT_EQ(wave.rotation, 0.0f);
    wave.rotation = 2.0f;
    view->onDidStartExport();
    EXPECT_EQ(wave.rotation, 2.0f) << "a spin already running keeps its angle";
    view->onDidFinishExport();
    EXPECT_TRUE(wave.isEnabled());
    EXPECT_FALSE(wave.isTimerRunning());
    EXPECT_EQ(wave.rotation, 0.0f);

    view->onDidStartExport();
    // Dismissing the panel has to end the spin by itself, because no finish notification is sent
    // here.
    view->_waveformExportOverlay.onDismiss();
    EXPECT_TRUE(wave.isEnabled());
    EXPECT_FALSE(wave.isTimerRunning());
}

TEST(RootViewV2Notifications, PadChangesWhileTheExportPanelIsOpen)
{
    RootViewRig rig;
    auto view = rig.build();
    auto& overlay = view->_waveformExportOverlay;
    auto& processor = rig.host.processor();
    rig.project.padTrims[4] = -6.0f;
    // The slot's gain of 1 differs from the 0.501 that a trim of -6 dB would give, so the checks
    // show whether an activation wrote the gain.
    processor.padAudio.slotGain[4] = 1.0f;

    view->onDidClickWaveButton();
    ASSERT_EQ(overlay.getParentComponent(), view.get());
    view->onDidActivatePad(4);
    EXPECT_EQ(processor.padAudio.audioSlot, 4);
    EXPECT_EQ(overlay.getParentComponent(), view.get()) << "the open panel stays";
    EXPECT_EQ(processor.padAudio.slotGain[4], 1.0f) << "only the playing pad is noted";

    // Selecting a pad closes the panel, whereas activating one does not. With the panel gone, the
    // next activation applies the pad's trim as usual.
    view->onDidSelectPad(4);
    EXPECT_EQ(overlay.getParentComponent(), nullptr);
    view->onDidActivatePad(4);
    EXPECT_NEAR(processor.padAudio.slotGain[4], 0.501f, 0.001f);

    view->onDidClickWaveButton();
    rig.project.notifyDidSetProjectState();
    EXPECT_EQ(overlay.getParentComponent(), nullptr) << "a loaded project closes the panel";
    EXPECT_FALSE(overlay.isVisible());
}

TEST(RootViewV2Notifications, HeldLayersMarkTheirChips)
{
    RootViewRig rig;
    auto view = rig.build();
    auto& chips = view->_layerSelector;
    const auto ownTip = chips.tooltips[1];

    // The value 0xFFF sets the lowest 12 bits, one for each track. With all of them held, the
    // chips 0 and 1 are marked and chip 2 is not.
    rig.project.getProjectState().setProperty(keys::HeldTracks, 0xFFF, nullptr);
    rig.project.notifyHeldChanged();
    drainMessages();
    EXPECT_TRUE(chips.isLayerHeld(0));
    EXPECT_TRUE(chips.isLayerHeld(1)) << "every track held holds the locks too";
    EXPECT_FALSE(chips.isLayerHeld(2));
    // The held note is added as a second line below the chip's own text, so releasing the tracks
    // must bring back exactly the text copied at the start.
    EXPECT_EQ(chips.chips[1].getTooltip(), ownTip + "\n" + helpText("gen.layer.held"));
    EXPECT_EQ(chips.chips[2].getTooltip(), chips.tooltips[2]);

    rig.project.getProjectState().setProperty(keys::HeldTracks, 0, nullptr);
    rig.project.notifyHeldChanged();
    drainMessages();
    EXPECT_FALSE(chips.isLayerHeld(1));
    EXPECT_EQ(chips.chips[1].getTooltip(), ownTip);
}

TEST(RootViewV2Presets, StepsShowTheNameAndTheLoadStatusGoesWithTheNextEdit)
{
    RootViewRig rig;
    auto view = rig.build();
    auto& presets = *rig.project.presetService;
    const auto names = presets.getPresetNames();
    // Only the name is set, to the last in the list, so that the next step has to wrap round to
    // the first. The step back below then wraps the other way.
    presets.presetName = names[names.size() - 1];

    view->_nextPresetButton.onClick();
    drainMessages();
    ASSERT_EQ(presets.presetName.toString(), names[0]) << "wrapped";
    EXPECT_EQ(view->_presetSelectorButton.getButtonText(), names[0]);
    const auto status = getMessageLabel(rig.project);
    EXPECT_TRUE(status.startsWith("Loaded " + names[0] + ".")) << status;
    EXPECT_EQ(view->_messageLabel.getText(), status);

    view->_previousPresetButton.onClick();
    drainMessages();
    EXPECT_EQ(view->_presetSelectorButton.getButtonText(), names[names.size() - 1]);

    // The new level always differs from the current one: 2 becomes 1 and anything else becomes 2.
    // Setting the same value again would change nothing, so the status would stay and there would
    // be no step to undo.
    setGenerationLevel(rig.project, 0, true, rig.project.getGenerationLevel(0, true) == 2 ? 1 : 2);
    drainMessages();
    EXPECT_EQ(getMessageLabel(rig.project), "") << "the edit cleared the load's status";
    EXPECT_TRUE(view->_undoButton.isEnabled());
}

TEST(RootViewV2Presets, SavingAsksThroughTheDialogSeamAndWritesIntoThePresetsFolder)
{
    RootViewRig rig;
    auto view = rig.build();
    auto& presets = *rig.project.presetService;
    AnsweringSaveDialog dialog;
    ScopedFileChooserPresenter scope(dialog);
    juce::TemporaryFile elsewhere;
    ASSERT_TRUE(elsewhere.getFile().createDirectory());

    // The chosen path lies outside the presets folder. Only its file name is used: the preset is
    // written as Groove.kvtpreset in the presets folder, and nothing appears at the chosen path.
    dialog.answer = elsewhere.getFile().getChildFile("Groove.kvtpreset");
    // A mute and a track selection are set so that the project holds session state at the time of
    // saving. The saved text must contain none of the session keys listed below.
    rig.project.setTrackMute(1, true);
    rig.project.setTrackSelected(2, true);
    view->_presetAddButton.onClick();
    EXPECT_EQ(dialog.asked.title, "Save preset");
    EXPECT_EQ(dialog.asked.initialFile, presets.presetsFolder);
    EXPECT_EQ(dialog.asked.filePatterns, "*.kvtpreset");
    const auto saved = presets.presetsFolder.getChildFile("Groove.kvtpreset");
    EXPECT_TRUE(saved.existsAsFile());
    const auto text = saved.loadFileAsString();
    for (const char* sessionKey :
         { "IsTrackMute", "IsTrackSolo", "IsTrackSelected", "SelectedGeneratedBeatSlotID", "IsInSoloMode" })
        EXPECT_FALSE(text.contains(sessionKey)) << sessionKey;
    EXPECT_FALSE(dialog.answer.exists());
    EXPECT_EQ(presets.presetName.toString(), "Groove");
    EXPECT_EQ(view->_presetSelectorButton.getButtonText(), "Groove");

    // Cancelled: nothing is written and the selector shows the current name again.
    dialog.answer = juce::File();
    // The placeholder text shows whether a cancelled save writes the current name back to the
    // selector; without it the text would be right even if nothing happened.
    view->_presetSelectorButton.setButtonText("stale");
    view->_presetAddButton.onClick();
    EXPECT_EQ(dialog.asks, 2);
    EXPECT_EQ(view->_presetSelectorButton.getButtonText(), "Groove");

    // A presets folder that cannot be made: the status says where, and the name stays.
    const auto keptFolder = presets.presetsFolder;
    juce::TemporaryFile blocker;
    ASSERT_TRUE(blocker.getFile().replaceWithText("in the way"));
    // The parent of this path is an ordinary file, so the folder cannot be created and the save
    // has to fail.
    presets.presetsFolder = blocker.getFile().getChildFile("Presets");
    dialog.answer = elsewhere.getFile().getChildFile("Other.kvtpreset");
    view->_presetAddButton.onClick();
    EXPECT_EQ(getMessageLabel(rig.project),
              "Could not create preset file: " + presets.presetsFolder.getChildFile("Other.kvtpreset").getFullPathName()
                  + " (the Presets folder cannot be made)");
    EXPECT_EQ(view->_presetSelectorButton.getButtonText(), "Groove");
    // The service gets its own folder back, and the saved preset is deleted so that it does not
    // stay on the disk for later runs.
    presets.presetsFolder = keptFolder;
    saved.deleteFile();
}

// The dialog warned only about the file it returned: a preset that file name leads to is asked
// about before it is replaced, and left byte for byte as it was when the answer is Cancel.
TEST(RootViewV2Presets, SavingOverAPresetTheDialogDidNotNameAsksFirst)
{
    // Declared before the rig so that the temporary folder is in place when the processor and its
    // preset service are created, and is removed only after they are gone.
    TemporaryUserFolder folder;
    RootViewRig rig;
    auto view = rig.build();
    auto& presets = *rig.project.presetService;
    AnsweringSaveDialog dialog;
    ScopedFileChooserPresenter scope(dialog);
    AnsweringConfirmPresenter boxes;
    ScopedConfirmBoxPresenter boxScope(boxes);

    // The marker tells the two saves apart: the file holds "old" until a confirmed save writes the
    // "new" that the project holds by then.
    rig.project.getProjectState().setProperty("marker", "old", nullptr);
    ASSERT_TRUE(presets.savePreset("Groove").wasOk());
    const auto existing = presets.presetsFolder.getChildFile("Groove.kvtpreset");
    juce::MemoryBlock before;
    ASSERT_TRUE(existing.loadFileAsData(before));
    rig.project.getProjectState().setProperty("marker", "new", nullptr);
    // A name that differs from the file's makes it visible that a cancelled save leaves the
    // current name alone.
    presets.presetName = juce::String("Unsaved");

    // The answer has no extension, so the dialog sees no existing file of that name. Saving adds
    // the extension and arrives at the Groove.kvtpreset written above, which is why the view has
    // to ask.
    dialog.answer = presets.presetsFolder.getChildFile("Groove");
    view->_presetAddButton.onClick();
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].title, "Replace preset");
    EXPECT_EQ(boxes.requests[0].message, "\"Groove.kvtpreset\" already exists. Replace it?");
    EXPECT_EQ(boxes.requests[0].confirmText, "Replace");
    EXPECT_EQ(boxes.requests[0].cancelText, "Cancel");
    EXPECT_EQ(boxes.requests[0].icon, juce::MessageBoxIconType::WarningIcon);
    boxes.answer(false);
    juce::MemoryBlock after;
    ASSERT_TRUE(existing.loadFileAsData(after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(presets.presetName.toString(), "Unsaved");
    EXPECT_EQ(view->_presetSelectorButton.getButtonText(), "Unsaved");

    view->_presetAddButton.onClick();
    ASSERT_EQ(boxes.requests.size(), 2u);
    boxes.answer(true);
    EXPECT_TRUE(existing.loadFileAsString().contains("marker=\"new\""));
    EXPECT_EQ(view->_presetSelectorButton.getButtonText(), "Groove");

    // A factory preset's name is refused with the reason; nothing is asked or written.
    dialog.answer = presets.presetsFolder.getChildFile("Techno Beats");
    view->_presetAddButton.onClick();
    // The count stays at 2, so the factory name is refused before the question about replacing
    // comes up.
    EXPECT_EQ(boxes.requests.size(), 2u);
    EXPECT_EQ(getMessageLabel(rig.project), "Could not save preset \"Techno Beats\": a factory preset has that name");
    EXPECT_FALSE(presets.presetsFolder.getChildFile("Techno Beats.kvtpreset").exists());
    EXPECT_EQ(presets.presetName.toString(), "Groove");
}

TEST(RootViewV2Keys, CopyAndPasteHandTheSelectedPadToThePadClipboard)
{
    RootViewRig rig;
    auto view = rig.build();
    std::vector<std::pair<char, int>> calls;
    // Replacing the two hooks records each call with its pad in place of the real copy and paste.
    // The pad is read when the key is pressed, so the selection of 6 goes to the copy and the
    // later one of 9 to the paste.
    view->onCopyPad = [&](int pad) { calls.emplace_back('c', pad); };
    view->onPastePad = [&](int pad) { calls.emplace_back('v', pad); };
    rig.project.setSelectedBeat(6);
    // JUCE's command modifier is the Command key on macOS and Ctrl on the other desktop platforms.
    // With Shift added the key is neither consumed nor passed to a hook.
    const auto cmd = juce::ModifierKeys::commandModifier;
    EXPECT_TRUE(view->keyPressed(juce::KeyPress('c', cmd, 0)));
    rig.project.setSelectedBeat(9);
    EXPECT_TRUE(view->keyPressed(juce::KeyPress('v', cmd, 0)));
    EXPECT_FALSE(view->keyPressed(juce::KeyPress('c', cmd | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>> { { 'c', 6 }, { 'v', 9 } }));
}

TEST(RootViewV2Keys, CopyAndPasteKeysActOnTheSelectedPad)
{
    RootViewRig rig;
    auto view = rig.build();
    rig.project.getBeatSlot(3).tracks[5] = hitsAt({ 1, 9 });
    // The hits were put straight into the pad's slot, so they have to be written to the project
    // state before the copy.
    rig.project.writeBeatsToState();
    rig.project.setSelectedBeat(3);
    const auto cmd = juce::ModifierKeys::commandModifier;
    ASSERT_TRUE(view->keyPressed(juce::KeyPress('c', cmd, 'c')));

    // The thumbnail's click handler selects pad 8, so the paste goes there while pad 3 keeps its
    // hits for the comparison.
    view->_padStrip.onDidClickThumbnail(8);
    ASSERT_TRUE(view->keyPressed(juce::KeyPress('v', cmd, 'v')));
    EXPECT_EQ(rig.project.getBeatSlot(8).tracks, rig.project.getBeatSlot(3).tracks);
    EXPECT_EQ(rig.project.undoManager.getUndoDescription(), "Paste pad");
}
} // namespace quillon::test
