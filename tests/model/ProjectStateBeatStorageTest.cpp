/*
 * Checks how pad events move between the beat slots in memory and the project's value tree, in
 * both directions. Reading decodes the TrackEventsV3 property of a track node into its slot;
 * flushing, through writeBeatsToState or as part of createSavedProjectXml, encodes the slots back
 * into the nodes and reports the pads that changed. Slots and tree are two copies of the same
 * content, so several cases put them out of step on purpose and then run one direction. The later
 * cases look at the saved XML: which children it has, in which order, and that the live project
 * stays as it was.
 */
#include <gtest/gtest.h>

#include "model/EventPacking.h"
#include "model/ProjectStateService.h"
#include "support/EventBuilders.h"
#include "support/FakeEngineUpdater.h"
#include "support/RecordingProjectListener.h"

namespace quillon
{
namespace
{
using test::hit;

// Keeps the order of the children, so a comparison with the result checks their sequence as well
// as their names.
juce::StringArray childTypes(const juce::ValueTree& tree)
{
    juce::StringArray types;
    for (const auto& child : tree)
        types.add(child.getType().toString());
    return types;
}

juce::StringArray childTags(const juce::XmlElement& element)
{
    juce::StringArray tags;
    for (const auto* child : element.getChildIterator())
        tags.add(child->getTagName());
    return tags;
}
} // namespace

TEST(ProjectStateBeatStorage, PadAndTrackLookupsRefuseWhatIsNotThere)
{
    ProjectStateService service(nullptr);
    struct Case
    {
        int beat;
        int track;
        bool valid;
    };
    // Pad 15 with track 11 is the last pair that exists; one step past either limit, or below
    // zero, gives an invalid tree instead of a clamped one.
    const Case cases[] = {
        { 0, 0, true }, { 15, 11, true }, { 16, 0, false }, { -1, 0, false }, { 3, 12, false }, { 3, -1, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(service.getBeatTrack(c.beat, c.track).isValid(), c.valid) << c.beat << "/" << c.track;

    EXPECT_EQ(service.getBeats().getType().toString(), "Beats");
    EXPECT_EQ(service.getBeat(9).getType().toString(), "Beat9");
    EXPECT_FALSE(service.getBeat(16).isValid());
    // A number has no invalid state, so a pad outside 0 to 15 reads as pitch 0; a caller can't
    // tell it from a stored 0.
    EXPECT_EQ(service.getBeatPitch(16), 0);
    EXPECT_EQ(service.getBeatPitch(-3), 0);
}

TEST(ProjectStateBeatStorage, ReadingDecodesEveryPadAndAMissingPadAsEmpty)
{
    ProjectStateService service(nullptr);
    const std::vector<BeatEventV3> kick { hit(0), hit(32, 90, 4) };
    const std::vector<BeatEventV3> ride { hit(8, 70, 0, true, 4) };

    // Written without the listener's help, as a loaded tree would arrive.
    service.stateTree.removeListener(&service);
    service.getBeatTrack(0, 0).setProperty("TrackEventsV3", packEventsV3(kick), nullptr);
    service.getBeatTrack(15, 9).setProperty("TrackEventsV3", packEventsV3(ride), nullptr);
    // Text is not binary data, so this property must decode to an empty list and not stop the
    // read.
    service.getBeatTrack(4, 1).setProperty("TrackEventsV3", "not binary", nullptr);
    service.getBeats().removeChild(service.getBeat(6), nullptr);
    service.stateTree.addListener(&service);

    // Stale slot content that the read has to replace. Pad 4 has an undecodable property and pad 6
    // has no node, so a read that skipped them would leave these hits standing.
    service.getBeatSlot(4).tracks[1] = { hit(1) };
    service.getBeatSlot(6).tracks[3] = { hit(2) };
    service.getBeatSlot(6).legacyTracks[3] = { { 2, 0, 100 } };

    service.readBeatTrackEvents();

    EXPECT_EQ(service.getBeatSlot(0).tracks[0], kick);
    EXPECT_EQ(service.getBeatSlot(15).tracks[9], ride);
    EXPECT_TRUE(service.getBeatSlot(4).tracks[1].empty());
    for (const auto& list : service.getBeatSlot(6).tracks)
        EXPECT_TRUE(list.empty());
    // The legacy lists are never decoded.
    EXPECT_EQ(service.getBeatSlot(6).legacyTracks[3].size(), 1u);
}

TEST(ProjectStateBeatStorage, FlushWritesBothFormsAndTheLengthOfEveryPad)
{
    ProjectStateService service(nullptr);
    auto& slot = service.getBeatSlot(5);
    slot.tracks[2] = { hit(0, 120), hit(4, 90) };
    slot.legacyTracks[2] = { { 0, 0, 120 }, { 4, 0, 90 } };
    // The tree says 8 while the slot still has its own length. The flush takes the slot's value,
    // which is why 32 is expected for this pad too.
    service.getBeat(5).setProperty("BeatCount", 8, nullptr);
    // The flush leaves a track node with exactly its two event properties, so a foreign one like
    // this has to go.
    service.getBeatTrack(5, 7).setProperty("Stray", 1, nullptr);
    service.getBeats().removeChild(service.getBeat(9), nullptr);

    test::RecordingProjectListener recorder(service);
    service.writeBeatsToState();

    const auto track = service.getBeatTrack(5, 2);
    // The text form comes from the legacy list: three numbers joined by commas and closed by a
    // semicolon, so { 4, 0, 90 } becomes "4,0,90;".
    EXPECT_EQ(track["TrackEvents"].toString(), "0,0,120;4,0,90;");
    ASSERT_TRUE(track["TrackEventsV3"].isBinaryData());
    EXPECT_EQ(*track["TrackEventsV3"].getBinaryData(), packEventsV3(slot.tracks[2]));
    EXPECT_EQ(service.getBeatTrack(5, 7).getNumProperties(), 2);
    EXPECT_FALSE(service.getBeatTrack(5, 7).hasProperty("Stray"));

    for (int b = 0; b < 16; ++b)
    {
        if (b == 9)
            continue;
        EXPECT_EQ((int) service.getBeat(b)["BeatCount"], 32) << b;
    }
    // A pad node that is absent stays absent: the flush updates existing nodes and does not
    // recreate pad 9.
    EXPECT_FALSE(service.getBeat(9).isValid());
    EXPECT_EQ(service.getBeats().indexOf(service.getBeat(5)), 5);

    // Several properties of pad 5 changed, yet it is reported once, and the pads that already
    // matched their slots are not reported.
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidSetBeat(5)"));
    EXPECT_EQ(service.getBeatSlot(5).tracks[2], slot.tracks[2]);
}

TEST(ProjectStateBeatStorage, FlushOfUnchangedPadsLeavesNoUndoStepAndTellsNobody)
{
    ProjectStateService service(nullptr);
    test::RecordingProjectListener recorder(service);

    service.writeBeatsToState();
    EXPECT_FALSE(service.undoManager.canUndo());
    EXPECT_TRUE(recorder.calls.isEmpty());

    // A pad written through the pad writer is already in step with the tree.
    service.undoManager.beginNewTransaction("Edit");
    BeatTracks events;
    events[0] = { hit(0), hit(8) };
    service.setBeatTracks(2, 32, { 0 }, {}, events, {});
    // Drops the undo step of the edit above, so that canUndo below answers for the flush alone.
    service.undoManager.clearUndoHistory();
    recorder.clear();

    service.writeBeatsToState();
    EXPECT_FALSE(service.undoManager.canUndo());
    EXPECT_TRUE(recorder.calls.isEmpty());

    // A project loaded from text is compared by value, so its unchanged pads stay as they are too.
    const auto xml = service.getProjectState().createXml();
    // After the trip through XML the length is the text "32" while the slot holds the number 32. A
    // comparison that also looked at the type would see a change in each pad and open an undo
    // step.
    service.stateTree.removeAllChildren(nullptr);
    service.stateTree.appendChild(juce::ValueTree::fromXml(*xml), nullptr);
    recorder.clear();
    service.writeBeatsToState();
    EXPECT_FALSE(service.undoManager.canUndo());
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST(ProjectStateBeatStorage, FlushJoinsTheCurrentTransactionAndCanBeUndone)
{
    ProjectStateService service(nullptr);
    service.getBeatSlot(1).tracks[3] = { hit(16) };

    service.undoManager.beginNewTransaction("Save");
    service.writeBeatsToState();
    EXPECT_EQ(service.undoManager.getUndoDescription(), "Save");
    EXPECT_EQ(unpackEventsV3(service.getBeatTrack(1, 3)["TrackEventsV3"]).size(), 1u);

    ASSERT_TRUE(service.undoManager.undo());
    // Undo restores the tree and the slot follows it: the hit put straight into the slot is gone
    // as well, because the node did not hold it before the flush.
    EXPECT_TRUE(service.getBeatSlot(1).tracks[3].empty());
    // One undo empties the history, so the flush opened no transaction beside "Save".
    EXPECT_FALSE(service.undoManager.canUndo());
}

TEST(ProjectStateBeatStorage, MappingsComeFromTheEngineAndTheTemporaryTreeIsWrittenLast)
{
    test::FakeEngineUpdater engine;
    engine.pitches[3] = 60;
    engine.locks[15] = true;
    ProjectStateService service(&engine);

    // A first save that left its extra nodes in the live project would make them appear twice in
    // the second one.
    for (int pass = 0; pass < 2; ++pass)
    {
        const auto written = service.createSavedProjectXml();
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(childTags(*written), juce::StringArray({ "Prompts", "TrackPitches", "TrackMidiRoutings", "Beats",
                                                           "BeatMappingsKey", "TemporaryProjectState" }));
        // The false argument makes the order of the attributes count too.
        EXPECT_TRUE(written->getChildByName("TemporaryProjectState")
                        ->isEquivalentTo(service.temporaryState.createXml().get(), false));

        const auto* mappings = written->getChildByName("BeatMappingsKey");
        ASSERT_EQ(mappings->getNumChildElements(), 16);
        for (int i = 0; i < 16; ++i)
        {
            const auto* pad = mappings->getChildElement(i);
            EXPECT_EQ(pad->getTagName(), "beat");
            // With -1 as the fallback a missing index fails on pad 0 as well, where a fallback of
            // 0 would pass.
            EXPECT_EQ(pad->getIntAttribute("index", -1), i);
            // Pad 3 would have 39 by the rule 36 + i; the 60 set in the engine shows that the
            // engine's value is used.
            EXPECT_EQ(pad->getIntAttribute("midiPitch"), i == 3 ? 60 : 36 + i);
            EXPECT_EQ(pad->getBoolAttribute("isLocked"), i == 15);
        }
    }
    // The live project is written as it is, not rearranged.
    EXPECT_EQ(childTypes(service.getProjectState()),
              juce::StringArray({ "Prompts", "TrackPitches", "TrackMidiRoutings", "Beats" }));
    // A tree node can have one parent at a time, so the save must not leave temporaryState
    // attached to the project.
    EXPECT_FALSE(service.temporaryState.getParent().isValid());
    EXPECT_FALSE(service.undoManager.canUndo());
}

TEST(ProjectStateBeatStorage, WithoutAnEngineOnlyTheTemporaryTreeIsWrittenLast)
{
    ProjectStateService service(nullptr);
    // Goes through the listener of presetService, the route by which saving a preset asks for the
    // project.
    const auto written = service.presetService->listener->createSavedProjectXml();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(childTags(*written),
              juce::StringArray({ "Prompts", "TrackPitches", "TrackMidiRoutings", "Beats", "TemporaryProjectState" }));
}

TEST(ProjectStateBeatStorage, SavingAPresetFlushesThePadsFirst)
{
    test::FakeEngineUpdater engine;
    ProjectStateService service(&engine);
    service.getBeatSlot(11).tracks[6] = { hit(40, 50) };

    const auto written = service.presetService->listener->createSavedProjectXml();

    // The hit was put in the slot only, so finding it in the tree shows that this call flushed the
    // pads.
    EXPECT_EQ(unpackEventsV3(service.getBeatTrack(11, 6)["TrackEventsV3"]), service.getBeatSlot(11).tracks[6]);
    ASSERT_NE(written, nullptr);
    EXPECT_NE(written->getChildByName("BeatMappingsKey"), nullptr);
}
} // namespace quillon
