/*
 * Checks setBeatTracks and applyStepEdit against the two places where pad events live: the slot
 * cache and the ValueTree nodes that undo works on. A typical test fills a pad, attaches a
 * recorder so that the setup is not counted, makes one call, and compares cache, tree,
 * notifications and undo history. Edits write to both copies, whereas undo changes the tree and
 * the cache is decoded from it again. Several tests remove a node or pass an unusable pad to pin
 * down which of these effects still happen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "model/EventPacking.h"
#include "model/ProjectStateService.h"
#include "support/EventBuilders.h"
#include "support/RecordingProjectListener.h"

namespace quillon
{
namespace
{
using test::hit;
using test::stepsOf;

std::vector<BeatEventV3> treeEvents(const ProjectStateService& service, int beat, int track)
{
    // Decodes the tree's own text, bypassing the slot cache, so that the two copies can be
    // compared.
    return unpackEventsV3(service.getBeatTrack(beat, track)["TrackEventsV3"]);
}

// The default velocity of 100 marks events that were there before; tests pass 50 or 60 for
// incoming ones, so the origin of a hit stays visible.
std::vector<BeatEventV3> eventsAt(std::initializer_list<int> steps, int velocity = 100)
{
    std::vector<BeatEventV3> events;
    for (auto s : steps)
        events.push_back(hit(s, velocity));
    return events;
}

// Raises the velocity of every selected step that holds a hit.
const stepedit::EventEdit accent = [](std::vector<BeatEventV3>& events, const std::vector<int>& steps, int) {
    // The binary search relies on the selected steps being in ascending order. Only existing hits
    // are changed and none are added, so a selection without hits leaves the track as it was.
    for (auto& e : events)
        if (std::binary_search(steps.begin(), steps.end(), e.step))
            e.velocity = 127;
};
} // namespace

TEST(ProjectStateBeatEdits, ReplaceModeWritesExactlyTheListedTracks)
{
    ProjectStateService service(nullptr);
    // Fills the cache alone and leaves the tree's pad without events. That difference is what the
    // undo at the end brings to light.
    for (int t = 0; t < 12; ++t)
        service.getBeatSlot(4).tracks[(size_t) t] = eventsAt({ t });

    BeatTracks events;
    LegacyBeatTracks legacy;
    for (int t = 0; t < 12; ++t)
    {
        // Data is supplied for all twelve tracks although two are listed. Track 5 holds step 5 and
        // is offered step 105, so a wrongly written track is easy to spot.
        events[(size_t) t] = eventsAt({ 100 + t }, 60);
        legacy[(size_t) t] = { { 100 + t, 0, 60 } };
    }
    test::RecordingProjectListener recorder(service);
    service.undoManager.beginNewTransaction("Generate tracks");
    // The empty selection at the end is what chooses replace mode.
    service.setBeatTracks(4, 32, { 2, 5 }, legacy, events, {});

    // Tracks that are not listed keep their events, and these also reach the tree: the pad is
    // written as a whole from the cache, not just tracks 2 and 5.
    for (int t = 0; t < 12; ++t)
    {
        const auto expected = (t == 2 || t == 5) ? events[(size_t) t] : eventsAt({ t });
        EXPECT_EQ(service.getBeatSlot(4).tracks[(size_t) t], expected) << t;
        EXPECT_EQ(treeEvents(service, 4, t), expected) << t;
    }
    EXPECT_EQ(service.getBeatTrack(4, 5)["TrackEvents"].toString(), "105,0,60;");
    // Legacy events were offered for track 4 too, but it is not listed, so they are dropped.
    EXPECT_EQ(service.getBeatTrack(4, 4)["TrackEvents"].toString(), "");
    EXPECT_EQ(recorder.calls, juce::StringArray({ "onDidSetBeat(4)", "onDidSetBeat(4)" }));

    // Undo brings the old pad node back, and the cache is decoded from it.
    ASSERT_TRUE(service.undoManager.undo());
    // The seeds never went through the tree, so the restored node is empty, and decoding it
    // empties the cache as well.
    EXPECT_TRUE(treeEvents(service, 4, 5).empty());
    EXPECT_TRUE(service.getBeatSlot(4).tracks[5].empty());
    EXPECT_EQ((int) service.getBeat(4)["BeatCount"], 32);
}

TEST(ProjectStateBeatEdits, MergeModeReplacesOnlyTheSelectedStepsOfEverySelectedTrack)
{
    ProjectStateService service(nullptr);
    // Held by reference, so the checks after the call read the updated slot.
    auto& slot = service.getBeatSlot(0);
    slot.tracks[3] = eventsAt({ 0, 4, 8 });
    slot.tracks[7] = eventsAt({ 1, 2 });
    slot.tracks[9] = eventsAt({ 5 });
    // Deliberately out of order, and with a different middle value at step 4, to show both sorting
    // and replacement.
    slot.legacyTracks[3] = { { 8, 0, 100 }, { 4, 1, 100 }, { 0, 0, 100 } };

    BeatTracks events;
    events[3] = eventsAt({ 4, 6, 12 }, 50);
    events[7] = eventsAt({ 9 }, 50);
    events[9] = eventsAt({ 30 }, 50);
    LegacyBeatTracks legacy;
    legacy[3] = { { 6, 0, 50 }, { 4, 0, 50 }, { 12, 0, 50 } };

    // Any selected step switches to merge mode, where the selection decides which tracks change
    // and the track list no longer does.
    StepSelection selection;
    selection[3] = { 4, 6 };
    selection[7] = { 1 };
    // Track 9 is listed but has no selected step: merge mode leaves it alone.
    service.setBeatTracks(0, 32, { 9 }, legacy, events, selection);

    // Track 3 held 0, 4, 8 with 4 and 6 selected. The old 4 goes, the new 4 and 6 come in, and the
    // new 12 is ignored because it is not selected, giving 0, 4, 6, 8.
    EXPECT_EQ(stepsOf(slot.tracks[3]), std::vector<int>({ 0, 4, 6, 8 }));
    EXPECT_EQ(slot.tracks[3][1].velocity, 50);
    EXPECT_EQ(slot.tracks[3][0].velocity, 100);
    // Step 1 is selected but the new events have only step 9, so the old hit is removed and
    // nothing takes its place.
    EXPECT_EQ(stepsOf(slot.tracks[7]), std::vector<int>({ 2 }));
    EXPECT_EQ(stepsOf(slot.tracks[9]), std::vector<int>({ 5 }));
    // Legacy events follow the same rule and end up sorted by step. The middle value at step 4
    // changes from 1 to 0, so that entry was replaced and not kept.
    EXPECT_EQ(slot.legacyTracks[3],
              (std::vector<LegacyBeatEvent> { { 0, 0, 100 }, { 4, 0, 50 }, { 6, 0, 50 }, { 8, 0, 100 } }));
    EXPECT_EQ(service.getBeatTrack(0, 3)["TrackEvents"].toString(), "0,0,100;4,0,50;6,0,50;8,0,100;");
    EXPECT_EQ(treeEvents(service, 0, 3), slot.tracks[3]);
}

TEST(ProjectStateBeatEdits, LegacyEventsPastThePadAreTrimmedOnlyWhenThePadHasEvents)
{
    struct Case
    {
        std::vector<BeatEventV3> kick;
        size_t legacyLeft;
    };
    // The kick sits on track 0 and the legacy events on track 1, so it is the pad as a whole that
    // counts. Without any hit all three stay; with one, 128 and 200 are cut and only 127 remains.
    const Case cases[] = {
        { {}, 3 },
        { eventsAt({ 0 }), 1 },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        BeatTracks events;
        events[0] = c.kick;
        LegacyBeatTracks legacy;
        legacy[1] = { { 127, 0, 90 }, { 128, 0, 90 }, { 200, 0, 90 } };
        service.setBeatTracks(3, 32, { 0, 1 }, legacy, events, {});
        EXPECT_EQ(service.getBeatSlot(3).legacyTracks[1].size(), c.legacyLeft);
    }
}

TEST(ProjectStateBeatEdits, PadLengthArgumentReachesOnlyTheTree)
{
    ProjectStateService service(nullptr);
    service.setBeatTracks(8, 16, { 0 }, {}, {}, {});
    // After this call the two lengths differ, 16 in the tree and 32 in the slot, so code that
    // needs a pad's length must know which one it reads.
    EXPECT_EQ((int) service.getBeat(8)["BeatCount"], 16);
    EXPECT_EQ(service.getBeatSlot(8).beatCount, 32);
}

TEST(ProjectStateBeatEdits, MissingPadNodeUpdatesTheCacheAndStillNotifies)
{
    ProjectStateService service(nullptr);
    // Removed without the undo manager, so the history is empty to begin with and the later
    // canUndo check speaks only for setBeatTracks.
    service.getBeats().removeChild(service.getBeat(12), nullptr);
    test::RecordingProjectListener recorder(service);

    BeatTracks events;
    events[1] = eventsAt({ 3 });
    service.setBeatTracks(12, 32, { 1 }, {}, events, {});

    EXPECT_EQ(service.getBeatSlot(12).tracks[1], events[1]);
    // One notification here, against two when the pad node exists, as in the replace mode test.
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidSetBeat(12)"));
    EXPECT_FALSE(service.undoManager.canUndo());
}

TEST(ProjectStateBeatEdits, OutOfRangePadsAreRefused)
{
    ProjectStateService service(nullptr);
    test::RecordingProjectListener recorder(service);
    BeatTracks events;
    events[0] = eventsAt({ 0 });
    StepSelection selection;
    selection[0] = { 0 };
    const auto addKick = [](std::vector<BeatEventV3>& e, const std::vector<int>&, int) { e.push_back(hit(0)); };

    // 16 is the first index past the last pad, and the smallest int catches arithmetic that would
    // overflow. -1 is absent because it has a meaning of its own for step edits.
    for (const int pad : { 16, 99, -2, std::numeric_limits<int>::min() })
    {
        service.setBeatTracks(pad, 32, { 0 }, {}, events, {});
        // A step edit reads a negative pad as a request for the selected one, so only the indexes
        // that are too high can be refused here.
        if (pad >= 0)
        {
            EXPECT_FALSE(service.applyStepEdit("Add", selection, addKick, true, pad)) << pad;
        }
    }
    // A selected pad beyond the sixteen, as a loaded state may carry, is refused too.
    service.setSelectedBeat(16);
    EXPECT_FALSE(service.applyStepEdit("Add", selection, addKick, true, -1));

    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_FALSE(service.undoManager.canUndo());
    // Looks at every slot, since a wrapped or clamped index would write to a valid pad instead of
    // failing.
    for (const auto& slot : service.beatSlots)
        EXPECT_TRUE(slot->tracks[0].empty());
}

TEST(ProjectStateBeatEdits, StepEditIsOneNamedTransactionWithOneNotificationPerChangedTrack)
{
    ProjectStateService service(nullptr);
    // Fills the tracks one call at a time, each with a BeatTracks that is empty except for the
    // listed track.
    for (const int t : { 1, 4, 6, 9 })
        service.setBeatTracks(2, 32, { t }, {},
                              [&] {
                                  BeatTracks e;
                                  e[(size_t) t] = eventsAt({ 0, 4, 8 });
                                  return e;
                              }(),
                              {});
    // Forgets the setup steps, so that after one undo an empty history proves the edit was a
    // single transaction.
    service.undoManager.clearUndoHistory();
    test::RecordingProjectListener recorder(service);

    StepSelection selection;
    selection[1] = { 4 };
    selection[4] = { 0, 8 };
    selection[6] = { 2 }; // no hit there: the edit changes nothing on this track
    selection[9] = { 8 };
    EXPECT_TRUE(service.applyStepEdit("Accent steps", selection, accent, true, 2));

    EXPECT_EQ(recorder.calls,
              juce::StringArray({ "onDidSetBeatTrack(2,1)", "onDidSetBeatTrack(2,4)", "onDidSetBeatTrack(2,9)" }));
    EXPECT_EQ(service.undoManager.getUndoDescription(), "Accent steps");
    // Index 2 is the hit at step 8, one of the two selected on this track.
    EXPECT_EQ(service.getBeatSlot(2).tracks[4][2].velocity, 127);
    EXPECT_EQ(treeEvents(service, 2, 4), service.getBeatSlot(2).tracks[4]);
    EXPECT_EQ(treeEvents(service, 2, 6), eventsAt({ 0, 4, 8 }));

    // One undo step restores all three tracks, and the cache follows the tree.
    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_FALSE(service.undoManager.canUndo());
    // Comparing whole events also checks that each velocity is back at 100.
    for (const int t : { 1, 4, 9 })
        EXPECT_EQ(service.getBeatSlot(2).tracks[(size_t) t], eventsAt({ 0, 4, 8 })) << t;
}

TEST(ProjectStateBeatEdits, StepEditThatChangesNothingLeavesNoTrace)
{
    ProjectStateService service(nullptr);
    BeatTracks events;
    events[0] = eventsAt({ 0, 8 });
    service.setBeatTracks(0, 32, { 0 }, {}, events, {});
    service.undoManager.clearUndoHistory();
    test::RecordingProjectListener recorder(service);

    StepSelection selection;
    selection[0] = { 0, 8 };
    const auto unchanged = [](std::vector<BeatEventV3>&, const std::vector<int>&, int) {};
    // Two ways of changing nothing: an edit that leaves the selected hits alone, and a real edit
    // with no step selected. Both return false and must not leave an empty undo step behind.
    EXPECT_FALSE(service.applyStepEdit("Nothing", selection, unchanged, true, 0));
    EXPECT_FALSE(service.applyStepEdit("Nothing", {}, accent, true, 0));

    EXPECT_FALSE(service.undoManager.canUndo());
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST(ProjectStateBeatEdits, StepEditHandsTheEditTheSelectedStepsAndTrack)
{
    ProjectStateService service(nullptr);
    StepSelection selection;
    selection[3] = { 2, 5, 9 };
    selection[10] = { 0 };
    std::vector<std::pair<int, std::vector<int>>> seen;
    const auto record = [&](std::vector<BeatEventV3>&, const std::vector<int>& steps, int track) {
        seen.emplace_back(track, steps);
    };

    service.applyStepEdit("Look", selection, record, true, 1);
    // The edit runs once for each track with selected steps, in ascending track order; the other
    // tracks are skipped and never passed in with an empty list.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(3, std::vector<int>({ 2, 5, 9 })));
    EXPECT_EQ(seen[1], std::make_pair(10, std::vector<int>({ 0 })));
}

TEST(ProjectStateBeatEdits, NegativePadEditsTheSelectedPadAndJoinsTheCallersTransaction)
{
    ProjectStateService service(nullptr);
    service.setSelectedBeat(13);
    service.undoManager.beginNewTransaction("Outer");
    StepSelection selection;
    selection[5] = { 16 };
    const auto addHit = [](std::vector<BeatEventV3>& e, const std::vector<int>& steps, int) {
        // Taking the first step is fine because the edit is not called for a track without
        // selected steps.
        e.push_back(hit(steps.front()));
    };

    // Passing false keeps the edit from opening its own transaction. "Inner" is therefore not
    // used, and the change is undone together with whatever else the caller puts into "Outer".
    EXPECT_TRUE(service.applyStepEdit("Inner", selection, addHit, false, -1));
    EXPECT_EQ(stepsOf(service.getBeatSlot(13).tracks[5]), std::vector<int>({ 16 }));
    // Rules out that -1 was simply clamped to the first pad.
    EXPECT_TRUE(service.getBeatSlot(0).tracks[5].empty());
    EXPECT_EQ(service.undoManager.getUndoDescription(), "Outer");
}

TEST(ProjectStateBeatEdits, PadWithRenderedAudioIsNotEdited)
{
    const auto rendered = juce::File::createTempFile(".wav");
    // Four bytes are not playable audio, yet they block the edit: what counts is that the file
    // exists, not what it contains.
    ASSERT_TRUE(rendered.replaceWithText("RIFF"));
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory);

    struct Case
    {
        juce::String path;
        bool edited;
    };
    // Only an absolute path to an existing file locks the pad. An empty or relative path, a
    // missing file and a folder all leave it editable, so a render deleted from disk does not
    // block the pad for good.
    const Case cases[] = {
        { rendered.getFullPathName(), false },
        { {}, true },
        { rendered.getSiblingFile("missing-render.wav").getFullPathName(), true },
        { folder.getFullPathName(), true },
        { "relative/render.wav", true },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        service.renderedBeatFiles[6] = c.path;
        StepSelection selection;
        selection[0] = { 0 };
        const auto addKick = [](std::vector<BeatEventV3>& e, const std::vector<int>&, int) { e.push_back(hit(0)); };

        EXPECT_EQ(service.applyStepEdit("Add", selection, addKick, true, 6), c.edited) << c.path;
        EXPECT_EQ(service.getBeatSlot(6).tracks[0].size(), c.edited ? 1u : 0u) << c.path;
        // A refused edit must not open a transaction either, so the undo history is tested along
        // with the slot.
        EXPECT_EQ(service.undoManager.canUndo(), c.edited) << c.path;
    }
    rendered.deleteFile();
}

TEST(ProjectStateBeatEdits, StepEditOnAMissingTrackNodeChangesOnlyTheCache)
{
    ProjectStateService service(nullptr);
    auto tracks = service.getBeat(1).getChildWithName("Tracks");
    // Only this track's node goes; the pad node stays, unlike in the missing pad test above.
    tracks.removeChild(tracks.getChildWithName("Track2"), nullptr);
    test::RecordingProjectListener recorder(service);

    StepSelection selection;
    selection[2] = { 4 };
    const auto addHit = [](std::vector<BeatEventV3>& e, const std::vector<int>&, int) { e.push_back(hit(4)); };
    // Reports success because the cache did change. No listener is told, whereas setBeatTracks
    // still notifies when its pad node is missing.
    EXPECT_TRUE(service.applyStepEdit("Add", selection, addHit, true, 1));
    EXPECT_EQ(stepsOf(service.getBeatSlot(1).tracks[2]), std::vector<int>({ 4 }));
    EXPECT_TRUE(recorder.calls.isEmpty());
}
} // namespace quillon
