/*
 * Checks what loadProjectState does with a saved project: it replaces the current one, passes pad
 * notes, locks and mutes on to the engine and resets what belonged to the old project. The trees
 * are built from XML, mostly by saving a second service, so numbers and flags arrive as text. The
 * fake engine and the recording listener keep their calls in order, which lets the cases check
 * that the sync and the final notifications come last.
 */
#include <gtest/gtest.h>

#include "model/ProjectStateService.h"
#include "support/FakeEngineUpdater.h"
#include "support/RecordingProjectListener.h"

namespace quillon
{
namespace
{
// A saved project tree as a load hands it over: built from XML, so every property is text.
juce::ValueTree loadedTree(ProjectStateService& from)
{
    return juce::ValueTree::fromXml(*from.createSavedProjectXml());
}

juce::StringArray callsStartingWith(const juce::StringArray& calls, const juce::String& prefix)
{
    juce::StringArray matching;
    for (const auto& call : calls)
        if (call.startsWith(prefix))
            matching.add(call);
    return matching;
}
} // namespace

TEST(ProjectStateLoad, TellsTheEnginePadNotesLocksAndMutesThenSyncs)
{
    struct Case
    {
        const char* name;
        std::function<void(ProjectStateService&)> setUp;
        juce::String mutes; // setTrackMuted flags of tracks 0..11
    };
    // One digit per track, from track 0. Soloing track 5 silences the eleven others, so its digit
    // is the single 0, and the earlier mute of track 3 makes no difference to the result.
    const Case cases[] = {
        { "mutes", [](ProjectStateService& s) { s.setTrackMute(3, true); }, "000100000000" },
        { "solo",
          [](ProjectStateService& s) {
              s.setTrackMute(3, true);
              s.setTrackSolo(5, true, false);
          },
          "111110111111" },
    };
    for (const auto& c : cases)
    {
        // The saved mappings are taken from the engine, so the values set here are what ends up in
        // the tree.
        test::FakeEngineUpdater sourceEngine;
        sourceEngine.pitches[2] = 90;
        sourceEngine.locks[7] = true;
        ProjectStateService source(&sourceEngine);
        c.setUp(source);
        const auto tree = loadedTree(source);

        test::FakeEngineUpdater engine;
        ProjectStateService service(&engine);
        service.loadProjectState(tree);

        EXPECT_EQ(engine.pitches, sourceEngine.pitches) << c.name;
        EXPECT_EQ(engine.locks, sourceEngine.locks) << c.name;
        juce::String mutes;
        // Takes the part between the last comma and the closing bracket of each call, so the
        // joined text matches only if the calls come in track order.
        for (const auto& call : callsStartingWith(engine.calls, "setTrackMuted"))
            mutes << call.fromLastOccurrenceOf(",", false, false).upToFirstOccurrenceOf(")", false, false);
        EXPECT_EQ(mutes, c.mutes) << c.name;
        // indexOf finds the first match, so being equal to the last position means that the sync
        // came once, after everything else.
        EXPECT_EQ(engine.calls.indexOf("syncSelectedBeat()"), engine.calls.size() - 1) << c.name;
        // Solo itself is not restored: its effect arrives as plain mutes.
        EXPECT_FALSE(service.isInSoloMode()) << c.name;
    }
}

TEST(ProjectStateLoad, MappingsChangeOnlyThePadsTheyList)
{
    test::FakeEngineUpdater engine;
    engine.pitches.fill(50);
    ProjectStateService service(&engine);

    // Built from the bare project, because createSavedProjectXml would add mappings for all
    // sixteen pads and leave no unlisted pad to look at.
    auto tree = juce::ValueTree::fromXml(*service.getProjectState().createXml());
    juce::ValueTree mappings(keys::BeatMappingsKey);
    for (const auto& [index, pitch] : { std::pair { 9, 70 }, std::pair { 0, 71 } })
    {
        juce::ValueTree beat(keys::beat);
        beat.setProperty(keys::index, index, nullptr);
        beat.setProperty(keys::midiPitch, pitch, nullptr);
        beat.setProperty(keys::isLocked, "1", nullptr);
        mappings.appendChild(beat, nullptr);
    }
    tree.appendChild(mappings, nullptr);
    service.loadProjectState(tree);

    // Child order decides, not "index".
    EXPECT_EQ(engine.pitches[0], 70);
    EXPECT_EQ(engine.pitches[1], 71);
    // Pad 2 has no entry and keeps the 50 it had before the load.
    EXPECT_EQ(engine.pitches[2], 50);
    EXPECT_TRUE(engine.locks[0] && engine.locks[1]);
    EXPECT_FALSE(engine.locks[9]);
}

TEST(ProjectStateLoad, RefreshesCachesAndDropsRenderedAudio)
{
    ProjectStateService source(nullptr);
    source.setTrackPitch(6, 77);
    auto tree = loadedTree(source);
    // The loaded tree names rendered audio and pad trims; the first must be dropped and the second
    // kept.
    tree.appendChild(juce::ValueTree(keys::RenderedBeats), nullptr);
    juce::ValueTree trims(keys::PadTrims);
    trims.setProperty("t3", "-6.5", nullptr);
    tree.appendChild(trims, nullptr);
    tree.setProperty(keys::MidiModeKey, "1", nullptr);

    ProjectStateService service(nullptr);
    // Leftovers of the previous project, in the service and not in its tree. Replacing the tree
    // does not touch them, so the load has to reset each one.
    service.renderedBeatFiles[4] = "/tmp/pad.wav";
    service.padTrims.fill(-3.0f);
    service.mutedBeforeSolo = { 2 };
    service.keepOneTrackSelected = true;
    service.undoManager.beginNewTransaction("Edit");
    service.setBeatPitch(1, 90);
    const int generatedBefore = service.superTemporaryState[keys::IsBeatGeneratedKey];
    test::RecordingProjectListener recorder(service);

    service.loadProjectState(tree);

    EXPECT_EQ(service.trackPitchCache[6], 77);
    EXPECT_TRUE(service.mutedBeforeSolo.empty());
    EXPECT_FALSE(service.keepOneTrackSelected);
    // The pad edit made before the load belongs to the replaced project and must not be undoable
    // in the new one.
    EXPECT_FALSE(service.undoManager.canUndo());
    EXPECT_EQ(service.renderedBeatFiles[4], "");
    EXPECT_FALSE(service.getProjectState().getChildWithName(keys::RenderedBeats).isValid());
    EXPECT_TRUE(service.getProjectState().getChildWithName(keys::PadTrims).isValid());
    EXPECT_EQ(service.padTrims[3], -6.5f);
    // Pad 0 is not listed in the trims, so it goes back to 0 and does not keep the old -3.
    EXPECT_EQ(service.padTrims[0], 0.0f);
    // The value is used as a counter here, and one load raises it by exactly one.
    EXPECT_EQ((int) service.superTemporaryState[keys::IsBeatGeneratedKey], generatedBefore + 1);
    EXPECT_TRUE((bool) service.temporaryState[keys::MidiModeKey]);
    // The order of the last two calls matters: the project is announced first, then its track
    // states.
    EXPECT_EQ(recorder.calls[recorder.calls.size() - 2], "onDidSetProjectState()");
    EXPECT_EQ(recorder.calls[recorder.calls.size() - 1], "onDidChangeTrackStates()");
}

TEST(ProjectStateLoad, ASaveAfterALoadRewritesNothing)
{
    ProjectStateService source(nullptr);
    BeatTracks events;
    LegacyBeatTracks legacy;
    events[2] = { BeatEventV3 { 4, 3, 100, false, 2 } };
    legacy[2] = { { 4, 3, 100 } };
    source.setBeatTracks(6, 32, { 2 }, legacy, events, {});
    const auto tree = loadedTree(source);

    // The service loaded into had other legacy content and pad lengths before.
    ProjectStateService service(nullptr);
    // Old values that differ from the loaded pad. If they outlived the load, the flush would write
    // "9,9,9;" and a length of 8 over the new project.
    service.getBeatSlot(6).legacyTracks[2] = { { 9, 9, 9 } };
    service.getBeatSlot(6).beatCount = 8;
    service.loadProjectState(tree);
    test::RecordingProjectListener recorder(service);

    service.writeBeatsToState();

    // The load leaves slots and tree in step, so a save straight afterwards finds nothing to write
    // and adds no undo step.
    EXPECT_FALSE(service.undoManager.canUndo());
    EXPECT_EQ(recorder.calls, juce::StringArray());
    EXPECT_EQ(service.getBeatTrack(6, 2)[keys::TrackEvents].toString(), "4,3,100;");
    EXPECT_EQ(service.getBeatSlot(6).tracks[2], events[2]);
}
} // namespace quillon
