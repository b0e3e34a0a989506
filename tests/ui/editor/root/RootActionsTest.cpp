/*
 * Tests the functions behind the editor's buttons and keys: tempo entry, generation levels,
 * starting a generation, playback and sync, undo, preset stepping and saving, and the key table.
 * Most tests build a headless processor, call one action on its project, then read the result from
 * the project state, the undo manager or the message label. Undo step names matter because they
 * show how many steps an action made and whether a status text is still current. Tests that save
 * presets put a temporary user folder in place before the host is built.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/PresetSaveTarget.h"
#include "model/PresetService.h"
#include "model/KeyNames.h"
#include "support/HeadlessHost.h"
#include "support/TemporaryUserFolder.h"
#include "support/RecordingProjectListener.h"
#include "ui/editor/root/RootActions.h"
#include "ui/editor/root/RootKeys.h"
#include "ui/shell/widgets/RootViewHelpers.h"

namespace quillon::test
{
TEST(RootActions, TempoEntry)
{
    // Entries are text, current tempo and expected tempo. A usable number is rounded to two
    // decimals and held between 40 and 300, so 120.456 gives 120.46 and 1000 gives 300. Text
    // without a number, and zero, keep the current tempo instead of being raised to 40. Reading
    // stops where the number ends: "1.2.3" is read as 1.2 and becomes 40.
    const std::vector<std::tuple<const char*, double, double>> cases {
        { "120.456", 100.0, 120.46 }, { "1000", 100.0, 300.0 }, { "72.5 bpm", 100.0, 72.5 },
        { "0", 97.0, 97.0 },          { "", 97.0, 97.0 },       { "abc", 97.0, 97.0 },
        { "12", 100.0, 40.0 },        { "99.995", 1.0, 100.0 }, { "1.2.3", 100.0, 40.0 },
    };
    for (const auto& [text, current, expected] : cases)
        EXPECT_DOUBLE_EQ(parseTempoEntry(text, current), expected) << text;
}

// At most two decimals are shown and trailing zeros go: 100.004 rounds to 100.00 and appears as
// "100", while 97.25 keeps both digits.
TEST(RootActions, TempoText)
{
    for (const auto& [value, text] : std::vector<std::pair<double, const char*>> {
             { 120.0, "120" }, { 92.5, "92.5" }, { 97.25, "97.25" }, { 100.004, "100" }, { 120.46, "120.46" } })
        EXPECT_EQ(tempoText(value), text) << value;
}

// The number and the flag together pick the property: 1 with false is the Locks density, 2 with
// true the FX tension, 0 with true the prompt intensity and 0 with false the prompt density. Each
// change becomes an undo step named after it.
TEST(RootActions, LevelClicksMakeNamedStepsAndSkipRepeatedLocksLevels)
{
    HeadlessHost host;
    auto& project = *host.processor().projectState;
    auto& undo = project.undoManager;
    // Without this, steps left from setting up the project could make canUndo() true and hide what
    // the first click did.
    undo.clearUndoHistory();
    const auto prompt = project.getPrompt(project.getSelectedPrompt());

    // The test starts from whatever level is stored, so it does not depend on the project's
    // default.
    const int stored = project.getGenerationLevel(1, false);
    setGenerationLevel(project, 1, false, stored);
    EXPECT_FALSE(undo.canUndo()) << "a repeated Locks level makes no step";

    // Picks a level that differs from the stored one, since a repeat would make no step to check.
    setGenerationLevel(project, 1, false, stored == 1 ? 0 : 1);
    EXPECT_EQ(undo.getUndoDescription(), "Set density");
    EXPECT_EQ(project.getGenerationLevel(1, false), stored == 1 ? 0 : 1);
    EXPECT_TRUE(prompt.hasProperty(keys::LocksDensityLevel));

    setGenerationLevel(project, 2, true, 2);
    EXPECT_EQ(undo.getUndoDescription(), "Set tension");
    EXPECT_EQ((int) prompt.getProperty(keys::FXTensionLevel), 2);

    setGenerationLevel(project, 0, true, 1);
    EXPECT_EQ(undo.getUndoDescription(), "Set prompt intensity");
    EXPECT_EQ((int) prompt.getProperty(keys::PromptIntensityLevel), 1);
    setGenerationLevel(project, 0, false, 2);
    EXPECT_EQ(undo.getUndoDescription(), "Set prompt density");

    undo.undo();
    // The default of -1 covers a prompt that had no density stored before the step, where undo
    // removes the property altogether.
    EXPECT_NE((int) prompt.getProperty(keys::PromptDensityLevel, -1), 2);
}

TEST(RootActions, GenerateTexts)
{
    HeadlessHost host;
    auto& project = *host.processor().projectState;
    for (int t = 0; t < kNumTracks; ++t)
        project.setTrackSelected(t, false);
    // The layers are bits: 1 is Notes, 2 is Locks and 4 is FX, so 7 switches on all three.
    project.getProjectState().setProperty(keys::PadLayers, 7, nullptr);
    // With no track selected the action covers all twelve, and the button says so.
    EXPECT_EQ(generateButtonTexts(project),
              std::make_pair(juce::String("Generate 12 tracks"), juce::String("Notes, Locks, FX")));
    for (int t : { 0, 4, 7 })
        project.setTrackSelected(t, true);
    EXPECT_EQ(generateButtonTexts(project).first, "Generate 3 tracks");
    for (int t : { 4, 7 })
        project.setTrackSelected(t, false);
    EXPECT_EQ(generateButtonTexts(project).first, "Generate 1 track");
    project.getProjectState().setProperty(keys::PadLayers, 4, nullptr);
    // FX alone is not generated per track, so the count disappears from the text although track 0
    // is still selected.
    EXPECT_EQ(generateButtonTexts(project), std::make_pair(juce::String("Generate"), juce::String("FX")));
    project.getProjectState().setProperty(keys::PadLayers, 2, nullptr);
    EXPECT_EQ(generateButtonTexts(project), std::make_pair(juce::String("Generate 1 track"), juce::String("Locks")));
}

TEST(RootActions, GenerateStatusAndRefusalWhileRunning)
{
    HeadlessHost host;
    auto& processor = host.processor();
    auto& project = *processor.projectState;
    // Three selected tracks give the number in the status text below.
    for (int t : { 1, 2, 3 })
        project.setTrackSelected(t, true);
    project.getProjectState().setProperty(keys::PadLayers, 7, nullptr);
    ASSERT_TRUE(startGeneration(processor.beatGeneration));
    EXPECT_EQ(getMessageLabel(project), "Generating 3 tracks...");
    // The running flag lives in the super-temporary state, apart from the project state that holds
    // the layers.
    EXPECT_TRUE((bool) project.superTemporaryState.getProperty(keys::IsEventGenerationRunning));
    EXPECT_FALSE(startGeneration(processor.beatGeneration)) << "refused while one runs";
}

TEST(RootActions, GenerateWithOnlyFXIsOneStepWithoutStatus)
{
    HeadlessHost host;
    auto& processor = host.processor();
    auto& project = *processor.projectState;
    project.undoManager.clearUndoHistory();
    // Layer 4 is FX alone, which leaves no events to generate: the action is complete when
    // startGeneration() returns, hence no status text and no running flag.
    setPadLayers(project, 4);
    ASSERT_TRUE(startGeneration(processor.beatGeneration));
    EXPECT_EQ(getMessageLabel(project), "");
    // The default of false covers a flag that was never set, which counts as not running.
    EXPECT_FALSE((bool) project.superTemporaryState.getProperty(keys::IsEventGenerationRunning, false));
    EXPECT_EQ(processor.beatGeneration.generationLayers, 0);
    EXPECT_EQ(project.undoManager.getUndoDescription(), "Generate");
}

TEST(RootActions, SyncPlayAndMidiMode)
{
    HeadlessHost host;
    auto& processor = host.processor();
    auto& project = *processor.projectState;
    // The setting is kept twice, as a project property and as an atomic in the processor, and one
    // call has to change both.
    setSyncEnabled(processor, project, false);
    EXPECT_FALSE((bool) project.getProjectState().getProperty(keys::IsSyncEnabled));
    EXPECT_FALSE(processor.syncEnabled.load());
    // The return value is the new state: true after starting, false after stopping.
    EXPECT_TRUE(togglePlayback(processor));
    EXPECT_TRUE(processor.isPlaying.load());
    EXPECT_FALSE(togglePlayback(processor));
    // Starts the transport again, so that switching sync off further down has something to stop.
    togglePlayback(processor);
    setSyncEnabled(processor, project, true);
    EXPECT_TRUE(processor.syncEnabled.load());
    setSyncEnabled(processor, project, false);
    EXPECT_FALSE(processor.isPlaying.load()) << "sync off stops the internal transport";

    // Created just before the change, so the count covers the MIDI mode call alone.
    RecordingProjectListener listener(project);
    setMidiMode(project, true);
    EXPECT_TRUE((bool) project.temporaryState.getProperty(keys::MidiModeKey));
    EXPECT_TRUE(project.getMidiMode());
    EXPECT_EQ(listener.count("onDidChangeMidiMode()"), 1);
}

TEST(RootActions, UndoAndRedoClearTheSelectionFirst)
{
    HeadlessHost host;
    auto& project = *host.processor().projectState;
    project.undoManager.clearUndoHistory();
    project.undoManager.beginNewTransaction("edit");
    // Passing the undo manager makes this write undoable; with nullptr, as elsewhere in these
    // tests, it would leave no step.
    project.getProjectState().setProperty("Anything", 1, &project.undoManager);
    RecordingProjectListener listener(project);
    undoStep(project);
    EXPECT_FALSE(project.getProjectState().hasProperty("Anything"));
    redoStep(project);
    EXPECT_TRUE(project.getProjectState().hasProperty("Anything"));
    // One request for the undo and one for the redo.
    EXPECT_EQ(listener.count("onDidRequestClearSelection()"), 2);
}

TEST(RootActions, PresetStepping)
{
    const juce::StringArray names { "A", "B", "C" };
    // Entries are current name, step and expected index. Steps wrap at both ends, so C plus 1
    // gives 0 and A minus 1 gives 2. A name missing from the list enters at the near end: the
    // first entry going forward, the last going back.
    const std::vector<std::tuple<const char*, int, int>> cases {
        { "A", 1, 1 }, { "C", 1, 0 }, { "A", -1, 2 }, { "B", -1, 0 }, { "gone", 1, 0 }, { "gone", -1, 2 },
    };
    for (const auto& [current, step, expected] : cases)
        EXPECT_EQ(steppedPresetIndex(names, current, step), expected) << current << " " << step;
    // An empty list has no valid index, so the answer is -1 and callers must check for it before
    // indexing.
    EXPECT_EQ(steppedPresetIndex({}, "A", 1), -1);
}

TEST(RootActions, PresetStepsLoadThroughTheService)
{
    HeadlessHost host;
    auto& presets = *host.processor().projectState->presetService;
    const auto names = presets.getPresetNames();
    ASSERT_GE(names.size(), PresetService::numFactoryPresets);
    // Sets the name without loading anything; the step then starts from where that name stands in
    // the list.
    presets.presetName = names[names.size() - 1];
    ASSERT_TRUE(stepPreset(presets, 1));
    EXPECT_EQ(presets.presetName.toString(), names[0]) << "wraps to the first";
    ASSERT_TRUE(stepPreset(presets, -1));
    EXPECT_EQ(presets.presetName.toString(), names[names.size() - 1]) << "wraps to the last";
}

TEST(RootActions, SavingWritesTheTargetOrSaysWhyNot)
{
    // Declared before the host, so the folder is in place when the preset service is built and is
    // removed after it is gone.
    TemporaryUserFolder folder;
    HeadlessHost host;
    auto& presets = *host.processor().projectState->presetService;
    const auto elsewhere = folder.root().getChildFile("Elsewhere");
    // The chosen folder counts for nothing: the target keeps the name "Groove" and moves into the
    // presets folder with the service's own extension. That is why Elsewhere must not even be
    // created.
    ASSERT_TRUE(savePresetAs(presets, presetSaveTarget(presets, elsewhere.getChildFile("Groove.kvtpreset"))).wasOk());
    EXPECT_TRUE(
        presets.presetsFolder.getChildFile(juce::String("Groove") + PresetService::fileExtension).existsAsFile());
    EXPECT_FALSE(elsewhere.exists());
    EXPECT_EQ(presets.presetName.toString(), "Groove");

    // A refused name is reported with its reason, not as a file that could not be made.
    auto result = savePresetAs(presets, presetSaveTarget(presets, elsewhere.getChildFile("Beat..2")));
    ASSERT_TRUE(result.failed());
    EXPECT_EQ(result.getErrorMessage(), "Could not save preset \"Beat..2\": a preset name cannot contain \"..\"");
    EXPECT_EQ(presets.presetName.toString(), "Groove");

    // A presets folder that cannot be made (a file stands in its way) fails the write.
    juce::TemporaryFile blocker;
    ASSERT_TRUE(blocker.getFile().replaceWithText("in the way"));
    // A path below an ordinary file cannot become a folder, so creating it fails whatever rights
    // the user running the test has.
    presets.presetsFolder = blocker.getFile().getChildFile("Presets");
    result = savePresetAs(presets, presetSaveTarget(presets, elsewhere.getChildFile("Other.kvtpreset")));
    ASSERT_TRUE(result.failed());
    EXPECT_EQ(result.getErrorMessage(),
              "Could not create preset file: " + presets.presetsFolder.getChildFile("Other.kvtpreset").getFullPathName()
                  + " (the Presets folder cannot be made)");
    EXPECT_EQ(presets.presetName.toString(), "Groove") << "a failed write keeps the old name";
}

// A preset the user made read-only is theirs to keep, even after the replace question.
TEST(RootActions, AReadOnlyPresetIsNeverReplacedAndTheSaveSaysWhy)
{
    TemporaryUserFolder folder;
    HeadlessHost host;
    auto& presets = *host.processor().projectState->presetService;
    ASSERT_TRUE(presets.presetsFolder.createDirectory());
    const auto file = presets.presetsFolder.getChildFile(juce::String("Keep") + PresetService::fileExtension);
    ASSERT_TRUE(file.replaceWithText("<ProjectState presetName=\"Keep\"/>"));
    // Mode 0444 allows reading and takes the write permission from everyone; chmod returns 0 on
    // success.
    ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0444), 0);

    const auto result = savePresetAs(presets, presetSaveTarget(presets, file));
    ASSERT_TRUE(result.failed());
    EXPECT_EQ(result.getErrorMessage(),
              "Could not create preset file: " + file.getFullPathName() + " (the file is read-only)");
    // The text must be exactly as written above, so a refused save has neither emptied nor
    // rewritten the file.
    EXPECT_EQ(file.loadFileAsString(), "<ProjectState presetName=\"Keep\"/>");
}

TEST(RootActions, PresetsWrapAcrossFactoryAndUserPresets)
{
    TemporaryUserFolder folder;
    HeadlessHost host;
    auto& presets = *host.processor().projectState->presetService;
    for (const char* name : { "Alpha", "Beta" })
        ASSERT_TRUE(presets.savePreset(name).wasOk());
    // User presets follow the factory ones, so Alpha stands at numFactoryPresets and Beta is last.
    const auto names = presets.getPresetNames();
    ASSERT_EQ(names.size(), PresetService::numFactoryPresets + 2);
    ASSERT_EQ(names[names.size() - 1], "Beta");

    struct Case
    {
        juce::String from;
        int step;
        juce::String to;
    };
    // Covers both wraps, the crossing from the last factory preset to the first user preset, and a
    // name no longer listed, which enters at the first or last entry depending on direction.
    for (const auto& c : { Case { "Beta", 1, names[0] }, Case { names[0], -1, "Beta" },
                           Case { names[PresetService::numFactoryPresets - 1], 1, "Alpha" },
                           Case { "Deleted since", 1, names[0] }, Case { "Deleted since", -1, "Beta" } })
    {
        // Just the name changes here, without a load, so the step has to look it up in the list.
        presets.presetName = c.from;
        ASSERT_TRUE(stepPreset(presets, c.step)) << c.from;
        EXPECT_EQ(presets.presetName.toString(), c.to) << c.from << " " << c.step;
    }
}

// A user preset named like the last factory preset stands right after it: stepping by name found
// the factory entry again and Next loaded the user preset for ever.
TEST(RootActions, PresetsStepByTheirPlaceInTheList)
{
    TemporaryUserFolder folder;
    HeadlessHost host;
    auto& project = *host.processor().projectState;
    auto& presets = *project.presetService;
    const auto lastFactory = PresetService::factoryPresets().back().displayName;
    for (const auto& name : { lastFactory, juce::String("Zed") })
    {
        // The marker goes into the project before saving, so the preset file carries it. Factory
        // presets have none, which tells the two entries of the same name apart after a load.
        project.getProjectState().setProperty("savedAs", name, nullptr);
        ASSERT_TRUE(presets.savePreset(name).wasOk());
    }
    const auto names = presets.getPresetNames();
    const int last = PresetService::numFactoryPresets - 1;
    ASSERT_EQ(names.size(), PresetService::numFactoryPresets + 2);
    ASSERT_EQ(names[last], lastFactory);
    ASSERT_EQ(names[last + 1], lastFactory);
    ASSERT_EQ(names[last + 2], "Zed");
    // Loading by index puts the starting place on the factory entry, not on its namesake one
    // further down.
    presets.loadPreset(last, lastFactory);

    struct Case
    {
        int step;
        juce::String name, savedAs; // savedAs empty: the factory preset
    };
    // The steps form one walk from index last: forward to last + 1, last + 2 and round to 0, then
    // back to last + 2, last + 1, last and last - 1. The two visits to the shared name going back
    // differ in savedAs alone.
    const Case cases[] {
        { 1, lastFactory, lastFactory },  { 1, "Zed", "Zed" },     { 1, names[0], "" },         { -1, "Zed", "Zed" },
        { -1, lastFactory, lastFactory }, { -1, lastFactory, "" }, { -1, names[last - 1], "" },
    };
    for (const auto& c : cases)
    {
        // Nothing is reset between cases, so each one starts where the previous one ended.
        ASSERT_TRUE(stepPreset(presets, c.step));
        EXPECT_EQ(presets.presetName.toString(), c.name) << c.step;
        EXPECT_EQ(project.getProjectState()["savedAs"].toString(), c.savedAs) << c.name << " " << c.step;
    }

    // Undoing a load leaves no stale place behind: the project brought back steps by its name.
    undoStep(project);
    ASSERT_EQ(presets.presetName.toString(), lastFactory);
    // The lookup by name finds the factory entry first, at index last, so one step forward must
    // load the user preset after it. Stepping from the remembered place, last - 1, would load the
    // factory preset and leave savedAs empty.
    ASSERT_TRUE(stepPreset(presets, 1));
    EXPECT_EQ(presets.presetName.toString(), lastFactory);
    EXPECT_EQ(project.getProjectState()["savedAs"].toString(), lastFactory);
}

TEST(RootActions, AUserPresetThatVanishedSinceTheListWasReadLoadsNothing)
{
    TemporaryUserFolder folder;
    HeadlessHost host;
    auto& project = *host.processor().projectState;
    auto& presets = *project.presetService;
    ASSERT_TRUE(presets.savePreset("Gone").wasOk());
    ASSERT_TRUE(presets.savePreset("Kept").wasOk());
    // The list is read before the file is deleted, so it still names a preset that is no longer
    // there.
    const auto names = presets.getPresetNames();
    const int gone = names.indexOf("Gone");
    ASSERT_GE(gone, PresetService::numFactoryPresets);
    const auto file = presets.presetsFolder.getChildFile(juce::String("Gone") + PresetService::fileExtension);
    ASSERT_TRUE(file.deleteFile());

    // The whole state as XML and the newest undo name are kept, to show that a failed load changes
    // no property and adds no step.
    const auto before = project.getProjectState().toXmlString();
    const auto newestStep = project.undoManager.getUndoDescription();
    EXPECT_FALSE(loadListedPreset(presets, names, gone));
    // Saving sets the current name, so it is the preset saved last, and the failed load must leave
    // it.
    EXPECT_EQ(presets.presetName.toString(), "Kept");
    EXPECT_EQ(project.getProjectState().toXmlString(), before);
    EXPECT_EQ(project.undoManager.getUndoDescription(), newestStep);
    EXPECT_EQ(getMessageLabel(project), "Preset file " + file.getFullPathName() + " does not exist");

    // The same stale list still loads the presets that are there.
    EXPECT_TRUE(loadListedPreset(presets, names, names.indexOf("Kept")));
    // An index one past the end is refused rather than read.
    EXPECT_FALSE(loadListedPreset(presets, names, names.size()));
}

TEST(RootActions, APresetLoadsStatusGoesWithTheNextEditOrItsUndo)
{
    TemporaryUserFolder folder;
    HeadlessHost host;
    auto& project = *host.processor().projectState;
    auto& presets = *project.presetService;
    const auto loadedText = [&] {
        // withPlatformKeyNames() adapts the key names to the platform; on Linux the text says
        // Ctrl+Z.
        return withPlatformKeyNames("Loaded " + presets.presetName.toString() + ". Cmd+Z brings back your project");
    };

    // The first pass replaces the load as newest step with an edit, the second takes the load
    // back; after either one its status text is out of date.
    for (const bool undoTheLoad : { false, true })
    {
        ASSERT_TRUE(stepPreset(presets, 1));
        ASSERT_EQ(getMessageLabel(project), loadedText());
#if JUCE_LINUX
        EXPECT_TRUE(getMessageLabel(project).contains("Ctrl+Z"));
#endif
        clearStalePresetLoadStatus(project);
        EXPECT_EQ(getMessageLabel(project), loadedText()) << "the load is still the newest step";

        // The level in the other branch is chosen to differ from the stored one, so that it is a
        // real edit.
        if (undoTheLoad)
            undoStep(project);
        else
            setGenerationLevel(project, 0, false, project.getGenerationLevel(0, false) == 2 ? 1 : 2);
        // The action may have put up a text of its own. The clean-up has to remove the load's text
        // if it is still showing and leave anything else as it is.
        const auto after = getMessageLabel(project);
        clearStalePresetLoadStatus(project);
        if (after == loadedText())
            EXPECT_EQ(getMessageLabel(project), "") << undoTheLoad;
        else
            EXPECT_EQ(getMessageLabel(project), after) << "another status is left alone";
        EXPECT_NE(getMessageLabel(project), loadedText()) << undoTheLoad;
    }
}

TEST(RootActions, HeldLayersAndPadTrims)
{
    HeadlessHost host;
    auto& project = *host.processor().projectState;
    struct Case
    {
        int tracks, lockParams, fxRows;
        std::array<bool, 3> held;
    };
    // Held values are bit masks: 12 tracks fill 0xFFF, 15 lock parameters 0x7FFF and 4 FX rows
    // 0xF. A layer counts as held when its mask is full, so 0x7FF and 0x3FFF, each one bit short,
    // do not count. Holding all tracks holds Notes and Locks together, while all lock parameters
    // hold Locks alone.
    for (const auto& c :
         { Case { 0, 0, 0, { false, false, false } }, Case { 0xFFF, 0, 0, { true, true, false } },
           Case { 0x7FF, 0x7FFF, 0, { false, true, false } }, Case { 0x7FF, 0x3FFF, 0xF, { false, false, true } },
           Case { 0xFFF, 0x7FFF, 0xF, { true, true, true } } })
    {
        project.getProjectState().setProperty(keys::HeldTracks, c.tracks, nullptr);
        project.getProjectState().setProperty(keys::HeldLockParams, c.lockParams, nullptr);
        project.getProjectState().setProperty(keys::HeldFXRows, c.fxRows, nullptr);
        EXPECT_EQ(heldLayers(project), c.held) << c.tracks << " " << c.lockParams << " " << c.fxRows;
    }

    // Decibels become a factor by 10^(dB / 20), so -6 gives about 0.501 and 0 gives exactly 1.
    EXPECT_NEAR(padTrimGain(-6.0f), 0.501f, 0.001f);
    EXPECT_EQ(padTrimGain(0.0f), 1.0f);
    // From -100 dB down the gain is exactly zero, while -99.9 still gives about 0.00001.
    EXPECT_EQ(padTrimGain(-100.0f), 0.0f);
    EXPECT_EQ(padTrimGain(-140.0f), 0.0f);
    EXPECT_GT(padTrimGain(-99.9f), 0.0f);
}

TEST(RootKeys, KeyTable)
{
    // JUCE's command modifier is Cmd on macOS and Ctrl on other platforms, so one table serves
    // both.
    const auto cmd = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    struct Case
    {
        juce::KeyPress key;
        // Sync matters for the space bar alone: it starts and stops the internal transport, which
        // is in charge just while sync is off.
        bool syncOn;
        RootKeyAction action;
    };
    // Modifiers have to match exactly: Cmd+Y is redo but Cmd+Shift+Y is nothing. Generate takes
    // either letter case without a modifier, as caps lock would send it, yet not with Shift held.
    // A key outside the table gives none.
    const std::vector<Case> cases {
        { juce::KeyPress('c', cmd, 0), true, RootKeyAction::copyPad },
        { juce::KeyPress('v', cmd, 0), true, RootKeyAction::pastePad },
        { juce::KeyPress('z', cmd, 0), true, RootKeyAction::undo },
        { juce::KeyPress('z', cmd | shift, 0), true, RootKeyAction::redo },
        { juce::KeyPress('y', cmd, 0), true, RootKeyAction::redo },
        { juce::KeyPress('y', cmd | shift, 0), true, RootKeyAction::none },
        { juce::KeyPress('g', 0, 'g'), true, RootKeyAction::generate },
        { juce::KeyPress('G', 0, 'G'), true, RootKeyAction::generate },
        { juce::KeyPress('g', shift, 'G'), true, RootKeyAction::none },
        { juce::KeyPress(juce::KeyPress::spaceKey), true, RootKeyAction::none },
        { juce::KeyPress(juce::KeyPress::spaceKey), false, RootKeyAction::playStop },
        { juce::KeyPress('x', 0, 'x'), false, RootKeyAction::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rootKeyAction(c.key, c.syncOn), c.action) << c.key.getTextDescription() << " sync " << c.syncOn;
}
} // namespace quillon::test
