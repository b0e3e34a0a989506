// The root view against the processor it shows: a view made over a running processor, a state or
// preset loaded under an open view, and the instrument area's learning and assignment when the
// user leaves them.
#include <gtest/gtest.h>

#include "engine/processor/NoteLearn.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/Paths.h"
#include "model/PresetService.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/ProcessorPlayback.h"
#include "support/ScopedWrapperType.h"
#include "support/TemporaryUserFolder.h"
#include "ui/editor/root/RootActions.h"
#include "ui/editor/root/RootViewV2.h"

namespace quillon::test
{
namespace
{
// A root view on a fresh processor of the given wrapper, with the user folders in a temporary
// place (presets are saved in some tests).
struct ProcessorRig
{
    explicit ProcessorRig(juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_VST3)
        : wrapper(type), processor(host.processor()), project(*processor.projectState)
    {
    }

    std::unique_ptr<RootViewV2> build()
    {
        CapturedOutput quiet;
        auto view = std::make_unique<RootViewV2>(processor, project);
        view->setBounds(0, 0, 1074, 563);
        return view;
    }

    juce::MemoryBlock state()
    {
        juce::MemoryBlock block;
        processor.getStateInformation(block);
        return block;
    }

    void load(const juce::MemoryBlock& block)
    {
        CapturedOutput quiet;
        processor.setStateInformation(block.getData(), (int) block.getSize());
        drainMessages();
    }

    TemporaryUserFolder userFolder;
    ScopedWrapperType wrapper;
    HeadlessHost host;
    QuillonAudioProcessor& processor;
    ProjectStateService& project;
};

void click(juce::Button& button)
{
    button.triggerClick();
    drainMessages();
}

void showInstrumentArea(RootViewV2& view, int track)
{
    view._processor.selectedInstrument = track;
    click(view._instrumentToggleButton);
    ASSERT_TRUE(view._instrumentView.isVisible());
    ASSERT_EQ(view._instrumentView.selectedTrack, track);
}
} // namespace

//==================================================================================================
// SYNC and play/stop

TEST(RootViewV2ProcessorState, AViewMadeOverARunningProcessorShowsItsSyncAndPlayState)
{
    struct Case
    {
        const char* name;
        bool syncOff, playing;
    };
    for (const auto& c : { Case { "synced", false, false }, Case { "unsynced and stopped", true, false },
                           Case { "unsynced and playing", true, true } })
    {
        SCOPED_TRACE(c.name);
        ProcessorRig rig;
        {
            // The window the user closes (or a theme switch replaces).
            auto first = rig.build();
            if (c.syncOff)
                click(first->_syncButton);
            if (c.playing)
                click(first->_playStopButton);
        }
        ASSERT_EQ(rig.processor.syncEnabled.load(), ! c.syncOff);
        ASSERT_EQ(rig.processor.isPlaying.load(), c.playing);

        auto view = rig.build();
        EXPECT_EQ(view->_syncButton.getToggleState(), ! c.syncOff);
        EXPECT_EQ(view->_playStopButton.isEnabled(), c.syncOff);
        EXPECT_EQ(view->_playStopButton.getToggleState(), c.playing);
        if (! c.syncOff)
            continue;

        // One Space press turns round what the processor does, and the button follows.
        EXPECT_TRUE(view->keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
        drainMessages();
        EXPECT_EQ(rig.processor.isPlaying.load(), ! c.playing);
        EXPECT_EQ(view->_playStopButton.getToggleState(), ! c.playing);
    }
}

TEST(RootViewV2ProcessorState, AHostStateLoadAppliesTheStoredSyncToTheProcessorAndTheView)
{
    ProcessorRig rig;
    auto view = rig.build();
    const auto synced = rig.state();

    click(view->_syncButton);
    ASSERT_FALSE(rig.processor.syncEnabled.load());
    const auto unsynced = rig.state();
    click(view->_syncButton);
    ASSERT_TRUE(rig.processor.syncEnabled.load());

    rig.load(unsynced);
    EXPECT_FALSE(rig.processor.syncEnabled.load());
    EXPECT_FALSE((bool) rig.project.getProjectState().getProperty(keys::IsSyncEnabled));
    EXPECT_FALSE(view->_syncButton.getToggleState());
    EXPECT_TRUE(view->_playStopButton.isEnabled());
    EXPECT_FALSE(view->_playStopButton.getToggleState());

    // A state saved synced takes the transport back to the host, as SYNC clicked on does.
    click(view->_playStopButton);
    ASSERT_TRUE(rig.processor.isPlaying.load());
    rig.load(synced);
    EXPECT_TRUE(rig.processor.syncEnabled.load());
    EXPECT_TRUE(view->_syncButton.getToggleState());
    EXPECT_FALSE(view->_playStopButton.isEnabled());
    EXPECT_FALSE(view->_playStopButton.getToggleState());

    // The internal transport does not take over the play state it had while synced: a load that
    // turns sync off leaves it stopped, as SYNC clicked off does.
    ASSERT_TRUE(rig.processor.isPlaying.load());
    rig.load(unsynced);
    EXPECT_FALSE(rig.processor.isPlaying.load());
    EXPECT_FALSE(view->_playStopButton.getToggleState());
}

// A preset is the user's sound, shared between the standalone and the plug-in: loading one, factory
// or user, keeps SYNC as it is. A preset saved in the standalone (unsynced) loaded into a plug-in
// that follows the host keeps following it, and the other way round.
TEST(RootViewV2ProcessorState, APresetKeepsTheSyncTheUserSet)
{
    struct Case
    {
        const char* name;
        juce::AudioProcessor::WrapperType savedIn, loadedIn;
    };
    for (const auto& c : { Case { "standalone preset into a plug-in", juce::AudioProcessor::wrapperType_Standalone,
                                  juce::AudioProcessor::wrapperType_VST3 },
                           Case { "plug-in preset into the standalone", juce::AudioProcessor::wrapperType_LV2,
                                  juce::AudioProcessor::wrapperType_Standalone } })
    {
        SCOPED_TRACE(c.name);
        juce::MemoryBlock presetBytes;
        bool savedSync = false;
        {
            ProcessorRig saving(c.savedIn);
            savedSync = saving.processor.syncEnabled.load();
            ASSERT_TRUE(saving.project.presetService->savePreset("Shared").wasOk());
            ASSERT_TRUE(paths::presetsFolder().getChildFile("Shared.kvtpreset").loadFileAsData(presetBytes));
        }

        ProcessorRig rig(c.loadedIn);
        auto view = rig.build();
        const bool sync = rig.processor.syncEnabled.load();
        ASSERT_NE(sync, savedSync);
        ASSERT_TRUE(paths::presetsFolder()
                        .getChildFile("Shared.kvtpreset")
                        .replaceWithData(presetBytes.getData(), presetBytes.getSize()));
        auto& presets = *rig.project.presetService;
        const auto names = presets.getPresetNames();
        for (const int index : { 0, 5, names.indexOf("Shared") })
        {
            ASSERT_TRUE(loadListedPreset(presets, names, index)) << names[index];
            drainMessages();
            EXPECT_EQ(rig.processor.syncEnabled.load(), sync) << names[index];
            EXPECT_EQ((bool) rig.project.getProjectState().getProperty(keys::IsSyncEnabled), sync);
            EXPECT_EQ(view->_syncButton.getToggleState(), sync);
            EXPECT_EQ(view->_playStopButton.isEnabled(), ! sync);
        }
    }
}

TEST(RootViewV2ProcessorState, TheStandaloneStartsUnsyncedAndAPlugInSynced)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType type;
        bool synced;
    };
    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_Standalone, false },
                           Case { juce::AudioProcessor::wrapperType_VST3, true },
                           Case { juce::AudioProcessor::wrapperType_LV2, true } })
    {
        SCOPED_TRACE(juce::AudioProcessor::getWrapperTypeDescription(c.type));
        ProcessorRig rig(c.type);
        EXPECT_EQ(rig.processor.syncEnabled.load(), c.synced);
        EXPECT_EQ((bool) rig.project.getProjectState().getProperty(keys::IsSyncEnabled), c.synced);
        auto view = rig.build();
        EXPECT_EQ(view->_syncButton.getToggleState(), c.synced);
        EXPECT_EQ(view->_playStopButton.isEnabled(), ! c.synced);
        // Its saved state says so too, and comes back so.
        const auto saved = rig.state();
        rig.load(saved);
        EXPECT_EQ(rig.processor.syncEnabled.load(), c.synced);
    }
}

// What a newcomer does: Generate, then Play (the standalone's own button, or the host's transport in
// a plug-in), and the beat sounds. A plug-in's window shows pad 1 selected from the start, so that
// pad must be the one the host's Play plays.
TEST(RootViewV2ProcessorState, GenerateThenPlaySoundsAtOnceInEveryFormat)
{
    for (const auto type : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3,
                             juce::AudioProcessor::wrapperType_LV2 })
    {
        SCOPED_TRACE(juce::AudioProcessor::getWrapperTypeDescription(type));
        TemporaryUserFolder userFolder;
        ScopedWrapperType wrapper(type);
        PlayingHost playing;
        auto& processor = playing.processor;
        auto& project = *processor.projectState;
        std::unique_ptr<RootViewV2> view;
        {
            CapturedOutput quiet;
            view = std::make_unique<RootViewV2>(processor, project);
            view->setBounds(0, 0, 1074, 563);
        }
        ASSERT_TRUE(runMessageLoopUntil(
            [&] {
                const std::lock_guard<RecursivePriorityMutex> lock(processor.engineHost.engineReadyLock);
                return processor.engineHost.engineReady;
            },
            20000));

        click(view->_generateButton);
        ASSERT_TRUE(runMessageLoopUntil(
            [&] {
                return ! (bool) project.superTemporaryState.getProperty(keys::IsEventGenerationRunning, false)
                       && ! processor.beatGeneration.generator->isGenerationPending();
            },
            30000));
        if (type == juce::AudioProcessor::wrapperType_Standalone)
        {
            ASSERT_TRUE(view->_playStopButton.isEnabled());
            click(view->_playStopButton);
            EXPECT_TRUE(processor.isPlaying.load());
            EXPECT_TRUE(view->_playStopButton.getToggleState());
        }
        else
        {
            ASSERT_TRUE(processor.syncEnabled.load());
            playing.host.transport().playing = true;
        }

        playing.host.clearOutput();
        for (int i = 0; i < 20; ++i)
        {
            playing.host.renderSeconds(0.1);
            drainMessages();
        }
        EXPECT_EQ(project.getSelectedBeat(), 0);
        EXPECT_EQ(processor.player.playingBeat.load(), project.getSelectedBeat());
        EXPECT_GT(playing.host.peak(), 0.01f) << "the generated beat sounds";
    }
}

//==================================================================================================
// The instrument area after a load

TEST(RootViewV2ProcessorState, AStateLoadShowsTheLoadedRoutingInTheOpenSoundEditor)
{
    ProcessorRig rig;
    auto view = rig.build();
    showInstrumentArea(*view, 0);
    auto& area = view->_instrumentView;
    auto& editor = area.editView;

    // A state with KICK routed to MIDI channel 5, note 40.
    rig.project.setTrackMidiRouted(0, true);
    rig.project.setTrackMidiChannel(0, 5);
    rig.project.setTrackPitch(0, 40);
    const auto routed = rig.state();
    click(area.midiModeButton); // back to audio, as the user sees it
    rig.project.setTrackMidiChannel(0, 1);
    rig.project.setTrackPitch(0, 36);
    ASSERT_FALSE(editor.isMidiRouted);
    ASSERT_TRUE(editor.waveform.isVisible());

    rig.load(routed);
    EXPECT_TRUE(editor.isMidiRouted);
    EXPECT_TRUE(editor.midiSettings.isVisible());
    EXPECT_FALSE(editor.waveform.isVisible());
    EXPECT_FALSE(editor.knob(soundknobs::pan).isVisible());
    EXPECT_EQ(area.midiModeButton.getButtonText(), "Audio");
    EXPECT_EQ((int) editor.midiSettings.channelSlider.getValue(), 5);
    EXPECT_EQ(editor.midiSettings.keyboard.getSelectedNote(), 40);
}

TEST(RootViewV2ProcessorState, LayerChipsFollowTheProjectAfterEveryLoad)
{
    for (const bool asPreset : { false, true })
    {
        SCOPED_TRACE(asPreset ? "factory preset" : "host state");
        ProcessorRig rig;
        auto view = rig.build();
        if (asPreset)
        {
            auto& presets = *rig.project.presetService;
            ASSERT_TRUE(loadListedPreset(presets, presets.getPresetNames(), 1));
            drainMessages();
        }
        else
        {
            rig.load(rig.state());
        }
        // A change made from outside the chips (a host, the processor, undo).
        for (const int mask : { 4, 3 })
        {
            rig.project.getProjectState().setProperty(keys::PadLayers, mask, nullptr);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(view->_layerSelector.chips[(size_t) i].getToggleState(), ((mask >> i) & 1) != 0)
                    << "mask " << mask << " chip " << i;
        }
    }
}

//==================================================================================================
// Leaving the instrument area's MIDI settings or assignment

TEST(RootViewV2ProcessorState, LeavingTheMidiSettingsEndsLearningTheTracksNote)
{
    struct Case
    {
        const char* name;
        std::function<void(RootViewV2&)> leave;
    };
    const std::vector<Case> cases {
        { "the FX page", [](RootViewV2& v) { click(v._instrumentView.sendsButton); } },
        { "the MOD page", [](RootViewV2& v) { click(v._instrumentView.lfoButton); } },
        { "the area closed", [](RootViewV2& v) { click(v._instrumentToggleButton); } },
        // Overlays leave the area shown beneath them.
        { "the Drum Kits overlay", [](RootViewV2& v) { click(v._instrumentView.drumKitsButton); } },
        { "the export overlay", [](RootViewV2& v) { click(v._beatEditor.exportButton); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProcessorRig rig;
        rig.project.setTrackMidiRouted(3, true);
        rig.project.setTrackPitch(3, 39);
        auto view = rig.build();
        view->setVisible(true); // as the editor window shows it
        showInstrumentArea(*view, 3);
        auto& settings = view->_instrumentView.editView.midiSettings;
        ASSERT_TRUE(settings.isVisible());
        click(settings.learnButton);
        ASSERT_EQ(rig.processor.pitchListen.load(), NoteLearn::trackCode(3));

        c.leave(*view);
        EXPECT_EQ(rig.processor.pitchListen.load(), 0);
        EXPECT_FALSE(settings.isLearning());

        // A note played now is not echoed on the track's channel and does not become its note.
        rig.host.clearOutput();
        rig.host.playNote(50, true);
        rig.host.playNote(50, false);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(80);
        for (const auto& sent : rig.host.midiOutput())
            EXPECT_FALSE(sent.message.isNoteOn()) << sent.message.getDescription();
        EXPECT_EQ(rig.project.getTrackPitch(3), 39);
    }
}

TEST(RootViewV2ProcessorState, AssignOnAMidiTrackArmsNothingForTheNextTracksKnobs)
{
    ProcessorRig rig;
    rig.project.setTrackMidiRouted(2, true);
    auto view = rig.build();
    showInstrumentArea(*view, 2);
    auto& area = view->_instrumentView;
    auto& editor = area.editView;
    auto& lfoTarget = *rig.processor.parameters.lfoTarget[1];
    auto& lfoTrack = *rig.processor.parameters.lfoTrack[1];
    const int targetBefore = lfoTarget.getIndex(), trackBefore = lfoTrack.getIndex();

    click(area.lfoButton);
    area.lfoPanel.onAssign(1);
    EXPECT_EQ(editor.lfoAssignIndex, -1);
    EXPECT_FALSE(editor.assignBanner.isVisible());

    // The next audio track's Pan knob clicked: a plain click, no assignment.
    area.selectTrack(4);
    ASSERT_FALSE(editor.isMidiRouted);
    auto& pan = editor.knob(soundknobs::pan);
    for (size_t i = 1; i < editor.clickListeners.size(); ++i) // every assignable knob's
        editor.clickListeners[i]->mouseDown(mouseEventAt(pan, { 10.0f, 10.0f }));
    EXPECT_EQ(lfoTarget.getIndex(), targetBefore);
    EXPECT_EQ(lfoTrack.getIndex(), trackBefore);
    EXPECT_FALSE(editor.assignBanner.isVisible());

    // On an audio track ASSIGN arms with its banner, as before.
    area.lfoPanel.onAssign(1);
    EXPECT_EQ(editor.lfoAssignIndex, 1);
    EXPECT_TRUE(editor.assignBanner.isVisible());
}
} // namespace quillon::test
