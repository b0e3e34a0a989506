#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <tuple>

#include "engine/processor/QuillonAudioProcessor.h"
#include "generator/GenerationResult.h"
#include "model/GeneratorVocabulary.h"
#include "model/KeyNames.h"
#include "model/Keys.h"
#include "model/PadEdits.h"
#include "support/EventBuilders.h"
#include "support/FilledProject.h"
#include "support/GTestPrinters.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/ProcessorPlayback.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
juce::String padName(ProjectStateService& project, int pad)
{
    return project.getProjectState().getChildWithName(keys::PadNames)[padNameKey(pad)].toString();
}

juce::String statusText(ProjectStateService& project)
{
    return project.superTemporaryState[keys::MessageLabel].toString();
}

bool engineIsReady(QuillonAudioProcessor& processor)
{
    const std::lock_guard<RecursivePriorityMutex> lock(processor.engineHost.engineReadyLock);
    return processor.engineHost.engineReady;
}

double rms(const juce::AudioBuffer<float>& audio)
{
    double sum = 0.0;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            sum += (double) audio.getSample(ch, i) * audio.getSample(ch, i);
    return std::sqrt(sum / juce::jmax(1, audio.getNumChannels() * audio.getNumSamples()));
}

int countEvents(ProjectStateService& project, int pad)
{
    int count = 0;
    for (const auto& track : project.getBeatSlot(pad).tracks)
        count += (int) track.size();
    return count;
}

// The plug-in state a host would store now, as its text.
juce::String stateText(QuillonAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return block.toString();
}

// The same project, whatever order the attributes of an element were set in.
bool sameState(const juce::String& a, const juce::String& b)
{
    const auto first = juce::parseXML(a);
    const auto second = juce::parseXML(b);
    return first != nullptr && second != nullptr && first->isEquivalentTo(second.get(), true);
}

// SYNC as its button sets it: the project's flag and the transport.
void setSync(QuillonAudioProcessor& processor, bool on)
{
    processor.projectState->getProjectState().setProperty(keys::IsSyncEnabled, on, nullptr);
    processor.setSyncEnabled(on);
}

// The project's children in order, as one text.
std::string childTypes(const juce::ValueTree& tree)
{
    juce::StringArray types;
    for (const auto& child : tree)
        types.add(child.getType().toString());
    return types.joinIntoString(", ").toStdString();
}

bool projectSync(ProjectStateService& project) { return (bool) project.getProjectState()[keys::IsSyncEnabled]; }

// A processor without a running engine, in a user folder of its own.
struct PresetHost
{
    TemporaryUserFolder userFolder;
    HeadlessHost host { 44100.0, 512, HeadlessHost::Preparation::none };

    std::tuple<QuillonAudioProcessor&, ProjectStateService&, PresetService&> parts()
    {
        auto& processor = host.processor();
        return { processor, *processor.projectState, *processor.projectState->presetService };
    }
};
} // namespace

TEST(QuillonAudioProcessorPresets, LoadingDefaultIsOneUndoStepThatBringsTheProjectBack)
{
    PresetHost rig;
    auto [processor, project, presets] = rig.parts();

    // A project of the user's own, with an edit still to undo and a track sound of its own.
    project.undoManager.beginNewTransaction("Rename pad");
    auto padNames = juce::ValueTree(keys::PadNames);
    padNames.setProperty(padNameKey(2), "My Pad", nullptr);
    project.getProjectState().appendChild(padNames, &project.undoManager);
    presets.presetName = "My Project";
    rig.host.setParameter(*processor.parameters.swing, 0.6f);
    const auto beforeEvents = project.getBeatSlot(4).tracks;

    presets.loadPreset(0, "Default");

    EXPECT_TRUE(presets.presetLoaded);
    EXPECT_EQ(presets.presetName.getValue().toString(), "Default");
    EXPECT_EQ(project.getProjectState()[keys::presetName].toString(), "Default");
    EXPECT_NE(padName(project, 2), "My Pad");
    EXPECT_NEAR(processor.parameters.swing->get(), 0.0f, 1.0e-6f);
    EXPECT_GT(countEvents(project, 4), 0);
    EXPECT_EQ(statusText(project), withPlatformKeyNames("Loaded Default. Cmd+Z brings back your project"));
    // The user's own step stays behind the load.
    EXPECT_EQ(project.undoManager.getUndoDescriptions(), (juce::StringArray { "Load preset Default", "Rename pad" }));
    EXPECT_FALSE(project.undoManager.canRedo());

    ASSERT_TRUE(project.undoManager.undo());
    drainMessages();

    EXPECT_EQ(padName(project, 2), "My Pad");
    EXPECT_EQ(presets.presetName.getValue().toString(), "My Project");
    EXPECT_NEAR(processor.parameters.swing->get(), 0.6f, 0.01f);
    EXPECT_EQ(project.getBeatSlot(4).tracks, beforeEvents);
    EXPECT_EQ(statusText(project), "Project brought back");
}

// Undoing a load puts back the tree the steps before it refer to by child index: the saved pad
// mappings and editing state it takes from the load's snapshot must not shift the other children.
TEST(QuillonAudioProcessorPresets, AStepBeforeAnUndoneLoadUndoesItsOwnChild)
{
    PresetHost rig;
    auto [processor, project, presets] = rig.parts();
    // A project loaded from the host holds its saved pad mappings and editing state.
    loadText(processor, stateText(processor));
    drainMessages();
    const auto beforeText = stateText(processor);
    const auto before = project.getProjectState().createCopy();
    ASSERT_TRUE(padedits::renamePad(project, 2, "Verse"));
    const auto named = project.getProjectState().createCopy();

    presets.loadPreset(0, "Default");
    ASSERT_TRUE(presets.presetLoaded);
    ASSERT_TRUE(project.undoManager.undo());
    drainMessages();
    EXPECT_EQ(childTypes(project.getProjectState()), childTypes(named));
    EXPECT_EQ(padName(project, 2), "Verse");

    ASSERT_TRUE(project.undoManager.undo());
    drainMessages();
    EXPECT_EQ(childTypes(project.getProjectState()), childTypes(before));
    EXPECT_TRUE(sameState(stateText(processor), beforeText));
}

TEST(QuillonAudioProcessorPresets, UndoingALoadKeepsTheWorkOnThePresetAndRedoBringsItAllBack)
{
    PresetHost rig;
    auto [processor, project, presets] = rig.parts();
    auto& undo = project.undoManager;
    presets.presetName = "My Project";
    rig.host.setParameter(*processor.parameters.swing, 0.6f);
    project.setSelectedBeat(1);

    presets.loadPreset(0, "Default");

    // Work on the preset: new notes, a pad name and a kit change as undo steps, then knob moves and
    // a pad choice, which are none.
    BeatTracks notes;
    notes[kickTrack] = { hit(0, 99), hit(8, 90) };
    std::vector<int> allTracks(kNumTracks);
    for (int t = 0; t < kNumTracks; ++t)
        allTracks[(size_t) t] = t;
    undo.beginNewTransaction("Paste pad");
    project.setBeatTracks(4, 32, allTracks, makeLegacyBeatTracks(notes), notes, {});
    undo.beginNewTransaction("Rename pad");
    project.getProjectState().getChildWithName(keys::PadNames).setProperty(padNameKey(3), "Verse X", &undo);
    processor.applyKitChange("Re-roll KICK", [&processor = processor] { processor.selectKitSample(0, 3); });
    rig.host.setParameter(*processor.parameters.swing, 0.3f);
    rig.host.setParameter(*processor.parameters.volume[2], -7.0f);
    project.setSelectedBeat(5);
    const auto worked = stateText(processor);
    ASSERT_EQ(undo.getUndoDescriptions(),
              (juce::StringArray { "Re-roll KICK", "Rename pad", "Paste pad", "Load preset Default" }));

    // One undo too many brings back the project from before the load, and nothing is lost.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(undo.undo());
    drainMessages();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.getRedoDescriptions(),
              (juce::StringArray { "Load preset Default", "Paste pad", "Rename pad", "Re-roll KICK" }));
    EXPECT_EQ(presets.presetName.getValue().toString(), "My Project");
    EXPECT_NEAR(processor.parameters.swing->get(), 0.6f, 0.01f);
    EXPECT_EQ(project.getSelectedBeat(), 1);
    EXPECT_EQ(statusText(project), "Project brought back");

    // Redo brings the preset back as it was when its load was undone, knob moves and pad included...
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(presets.presetName.getValue().toString(), "Default");
    EXPECT_NEAR(processor.parameters.swing->get(), 0.3f, 0.01f);
    EXPECT_NEAR(processor.parameters.volume[2]->get(), -7.0f, 0.01f);
    EXPECT_EQ(project.getSelectedBeat(), 5);
    EXPECT_NE(project.getBeatSlot(4).tracks, notes);
    EXPECT_EQ(statusText(project), withPlatformKeyNames("Loaded Default. Cmd+Z brings back your project"));

    // ...and the steps made on it apply again.
    while (undo.canRedo())
        ASSERT_TRUE(undo.redo());
    drainMessages();
    EXPECT_EQ(project.getBeatSlot(4).tracks, notes);
    EXPECT_EQ(padName(project, 3), "Verse X");
    EXPECT_EQ(processor.trackSamples.customKitOption[0], 3);
    EXPECT_EQ(stateText(processor), worked);

    // The whole way back and forth once more comes to the same.
    while (undo.canUndo())
        ASSERT_TRUE(undo.undo());
    EXPECT_EQ(presets.presetName.getValue().toString(), "My Project");
    while (undo.canRedo())
        ASSERT_TRUE(undo.redo());
    EXPECT_EQ(stateText(processor), worked);
}

TEST(QuillonAudioProcessorPresets, UndoWalksBackThroughPresetsLoadedInARowToTheUsersProject)
{
    struct Load
    {
        int index; // -1: the user preset "Mine"
        const char* name;
    };
    struct Case
    {
        const char* how;
        std::vector<Load> loads;
    };
    const Case cases[] {
        { "next, next", { { 1, "Hip-Hop Beats" }, { 2, "Techno Beats" }, { 3, "Drum'n'Bass Beats" } } },
        { "a user preset between factory ones", { { 4, "Hip-Hop Song 1" }, { -1, "Mine" }, { 0, "Default" } } },
        { "the same preset twice", { { 7, "Techno Song 1" }, { 7, "Techno Song 1" } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        PresetHost rig;
        auto [processor, project, presets] = rig.parts();
        auto& undo = project.undoManager;
        ASSERT_TRUE(presets.savePreset("Mine").wasOk());
        undo.clearUndoHistory();

        // The user's unsaved project: a pad name as an undo step, a name and a knob that are none.
        project.getProjectState().appendChild(juce::ValueTree(keys::PadNames), nullptr);
        undo.beginNewTransaction("Rename pad");
        project.getProjectState().getChildWithName(keys::PadNames).setProperty(padNameKey(2), "My Pad", &undo);
        presets.presetName = "My Project";
        rig.host.setParameter(*processor.parameters.swing, 0.6f);
        const auto own = stateText(processor);

        juce::StringArray steps { "Rename pad" };
        for (const auto& load : c.loads)
        {
            const int index = load.index >= 0 ? load.index : presets.getPresetNames().indexOf(load.name);
            presets.loadPreset(index, load.name);
            ASSERT_TRUE(presets.presetLoaded) << load.name;
            drainMessages();
            steps.insert(0, juce::String("Load preset ") + load.name);
        }
        const auto last = stateText(processor);
        EXPECT_EQ(undo.getUndoDescriptions(), steps);

        // Every load undone brings back the project as the user left it...
        for (size_t i = 0; i < c.loads.size(); ++i)
            ASSERT_TRUE(undo.undo());
        drainMessages();
        EXPECT_EQ(presets.presetName.getValue().toString(), "My Project");
        EXPECT_EQ(padName(project, 2), "My Pad");
        EXPECT_NEAR(processor.parameters.swing->get(), 0.6f, 0.01f);
        EXPECT_TRUE(sameState(stateText(processor), own));

        // ...on which the user's own step still applies.
        ASSERT_TRUE(undo.undo());
        EXPECT_NE(padName(project, 2), "My Pad");
        EXPECT_FALSE(undo.canUndo());

        // Redo goes forward again to the last preset.
        while (undo.canRedo())
            ASSERT_TRUE(undo.redo());
        drainMessages();
        EXPECT_EQ(presets.presetName.getValue().toString(), c.loads.back().name);
        EXPECT_EQ(undo.getUndoDescriptions(), steps);
        EXPECT_TRUE(sameState(stateText(processor), last));
    }
}

TEST(QuillonAudioProcessorPresets, UndoAndRedoOfALoadKeepTheSyncTheUserSet)
{
    for (const bool syncAtLoad : { false, true })
    {
        SCOPED_TRACE(syncAtLoad ? "loaded with SYNC on" : "loaded with SYNC off");
        PresetHost rig;
        auto [processor, project, presets] = rig.parts();
        auto& undo = project.undoManager;
        setSync(processor, syncAtLoad);

        presets.loadPreset(1, "Hip-Hop Beats");
        ASSERT_TRUE(presets.presetLoaded);
        EXPECT_EQ(projectSync(project), syncAtLoad);
        EXPECT_EQ(processor.syncEnabled.load(), syncAtLoad);

        // The user changes SYNC on the preset; neither undo nor redo takes that back.
        setSync(processor, ! syncAtLoad);
        ASSERT_TRUE(undo.undo());
        drainMessages();
        EXPECT_EQ(presets.presetName.getValue().toString(), "Default");
        EXPECT_EQ(projectSync(project), ! syncAtLoad);
        EXPECT_EQ(processor.syncEnabled.load(), ! syncAtLoad);

        setSync(processor, syncAtLoad);
        ASSERT_TRUE(undo.redo());
        drainMessages();
        EXPECT_EQ(presets.presetName.getValue().toString(), "Hip-Hop Beats");
        EXPECT_EQ(projectSync(project), syncAtLoad);
        EXPECT_EQ(processor.syncEnabled.load(), syncAtLoad);
    }
}

TEST(QuillonAudioProcessorPresets, ASavedPresetLeavesOutTheEditingSession)
{
    PresetHost rig;
    auto [processor, project, presets] = rig.parts();

    presets.loadPreset(4, "Hip-Hop Song 1");
    project.setSelectedBeat(6);
    project.setTrackSelected(2, true);
    project.setTrackMute(3, true);
    project.setTrackSolo(5, true, false);
    ASSERT_TRUE(project.isInSoloMode());

    ASSERT_TRUE(presets.savePreset("Session").wasOk());
    const auto text = presets.presetsFolder.getChildFile("Session.kvtpreset").loadFileAsString();
    ASSERT_TRUE(text.startsWith("<?xml"));
    for (const auto* key :
         { "SelectedGeneratedBeatSlotID", "IsInSoloMode", "IsTrackMute", "IsTrackSolo", "IsTrackSelected" })
        EXPECT_FALSE(text.contains(key)) << key;
    // What the preset is made of stays: the pads, their names and the sounds beside the tree.
    EXPECT_TRUE(text.contains("presetName=\"Session\""));
    EXPECT_TRUE(text.contains("Name6=\"Hook B\""));
    EXPECT_TRUE(text.contains("TrackEventsV3"));
    EXPECT_TRUE(text.contains("<InstrumentSnapshots"));

    // The live session keeps its own state.
    EXPECT_EQ(project.getSelectedBeat(), 6);
    EXPECT_TRUE(project.isTrackSoloed(5));
    EXPECT_TRUE(project.isTrackMuted(3));

    // Loaded back, it plays as saved and starts without solo.
    presets.loadPreset(presets.getPresetNames().indexOf("Session"), "Session");
    EXPECT_TRUE(presets.presetLoaded);
    EXPECT_FALSE(project.isInSoloMode());
    EXPECT_EQ(padName(project, 6), "Hook B");
}

TEST(QuillonAudioProcessorPresets, APresetWithTextBesideTheKitsElementsLoads)
{
    PresetHost rig;
    auto [processor, project, presets] = rig.parts();

    // The kit's comparison text was written by a single-line writer that fails on such an element.
    ASSERT_TRUE(presets.presetsFolder.createDirectory());
    ASSERT_TRUE(presets.presetsFolder.getChildFile("Mixed.kvtpreset")
                    .replaceWithText("<ProjectState ProjectVersion=\"2\"><KitInfo name=\"k\" user=\"1\"><KorvantaKit>t"
                                     "<b><c/></b></KorvantaKit></KitInfo></ProjectState>"));
    presets.loadPreset(presets.getPresetNames().indexOf("Mixed"), "Mixed");

    EXPECT_TRUE(presets.presetLoaded);
    EXPECT_EQ(processor.kitActions.kitName, "k");
    EXPECT_EQ(processor.kitActions.kitComparisonText, "<KorvantaKit><b><c/></b></KorvantaKit>");
}

TEST(QuillonAudioProcessorPresets, EveryFactoryPresetLoadsAndPlaysItsPads)
{
    constexpr double bpm = 120.0;
    const auto names = juce::StringArray(ProjectStateService(nullptr).presetService->getPresetNames());

    for (int index = 0; index < PresetService::numFactoryPresets; ++index)
    {
        SCOPED_TRACE(names[index]);
        // A host of its own per preset, as a session that opens it; loading one after another in
        // one instance is the next test.
        PlayingHost playing;
        auto& host = playing.host;
        auto& processor = playing.processor;
        auto& project = *processor.projectState;
        auto& presets = *project.presetService;
        ASSERT_TRUE(runMessageLoopUntil([&] { return engineIsReady(processor); }, 20000));

        presets.loadPreset(index, names[index]);
        ASSERT_TRUE(presets.presetLoaded);
        EXPECT_EQ(presets.presetName.getValue().toString(), names[index]);
        const auto genre =
            names[index] == "Default" ? juce::String("Hip-Hop") : names[index].upToFirstOccurrenceOf(" ", false, false);
        EXPECT_EQ(project.getPromptGenre(0), genre);
        for (int pad = 0; pad < kNumPads; ++pad)
        {
            EXPECT_TRUE(padName(project, pad).isNotEmpty()) << "pad " << pad;
            EXPECT_GT(countEvents(project, pad), 0) << "pad " << pad;
        }
        drainMessages();

        const int samplesPerBar = (int) std::lround(host.sampleRate() * 60.0 / bpm * 4.0);
        auto& transport = host.transport();
        transport.bpm = bpm;
        transport.playing = true;

        // A quiet pad, a main groove and a fill, each through the real engine and factory sounds.
        for (const int pad : { 0, 6, 12 })
        {
            SCOPED_TRACE("pad " + juce::String(pad));
            project.setSelectedBeat(pad);
            processor.syncSelectedBeat();
            cuePad(processor, pad);
            host.clearOutput();
            host.render(samplesPerBar);

            const auto audio = host.output();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    ASSERT_TRUE(std::isfinite(audio.getSample(ch, i)));
            EXPECT_GT(rms(audio), 1.0e-3);
            EXPECT_GT(host.peak(), 0.02f);
        }
    }
}
} // namespace quillon::test

namespace quillon::test
{
TEST(QuillonAudioProcessorPresets, OneInstanceLoadsEveryFactoryPresetInTurnWhilePlaying)
{
    constexpr double bpm = 120.0;
    PlayingHost playing;
    auto& host = playing.host;
    auto& processor = playing.processor;
    auto& presets = *processor.projectState->presetService;
    ASSERT_TRUE(runMessageLoopUntil([&] { return engineIsReady(processor); }, 20000));
    const auto names = presets.getPresetNames();

    host.transport().bpm = bpm;
    host.transport().playing = true;
    const int samplesPerBar = (int) std::lround(host.sampleRate() * 60.0 / bpm * 4.0);

    for (int round = 0; round < 2; ++round)
        for (int index = 0; index < PresetService::numFactoryPresets; ++index)
        {
            SCOPED_TRACE(names[index]);
            presets.loadPreset(index, names[index]);
            ASSERT_TRUE(presets.presetLoaded);
            drainMessages();
            host.clearOutput();
            host.render(samplesPerBar / 2);
            const auto audio = host.output();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    ASSERT_TRUE(std::isfinite(audio.getSample(ch, i)));
        }
}
} // namespace quillon::test
