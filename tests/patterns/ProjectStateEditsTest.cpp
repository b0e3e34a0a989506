// Step edits and lock edits of the catalogue committed through the project state service.
#include <gtest/gtest.h>

#include "model/EventPacking.h"
#include "model/LockParameters.h"
#include "model/ProjectStateService.h"
#include "patterns/EventListHelpers.h"
#include "patterns/LockEdits.h"
#include "patterns/StepEdits.h"
#include "support/LockBlock.h"

namespace quillon
{
namespace
{
using test::hitsAt;
using test::LockBlock;

// The edit calls name no pad, so they act on the selected one; fillPad selects this pad and the
// checks read it back.
constexpr int kPad = 2;

// Pad 2, shown in the editor, with hits on KICK and CLAP.
void fillPad(ProjectStateService& service)
{
    service.setSelectedBeat(kPad);
    auto& slot = service.getBeatSlot(kPad);
    // hitsAt gives velocity 100 unless told otherwise; the no-op velocity case and the undo checks
    // below rely on that.
    slot.tracks[0] = hitsAt({ 0, 4, 8, 12 });
    slot.tracks[3] = hitsAt({ 2, 6 }, 90);
    // Assigning to a slot does not touch the state, so the events are written there now; slot and
    // stored copy then start out equal.
    service.writeBeatsToState();
    // Drops whatever the setup recorded, so the undo list later holds just what the edits under
    // test add.
    service.undoManager.clearUndoHistory();
}

// Tracks not named keep an empty step list, which the tests read as not selected. A track named
// twice keeps its last list, since steps are assigned and not appended.
StepSelection selectionOf(std::initializer_list<std::pair<int, std::vector<int>>> tracks)
{
    StepSelection selection;
    for (const auto& [track, steps] : tracks)
        selection[track] = steps;
    return selection;
}

// Reads the events from the state and not from the slot, so a test notices an edit that reached
// one but not the other.
std::vector<BeatEventV3> storedEvents(const ProjectStateService& service, int beat, int track)
{
    return unpackEventsV3(service.getBeatTrack(beat, track)["TrackEventsV3"]);
}

// Fills a fresh block from the state; a pad without locks compares equal to a default LockBlock.
LockBlock storedLocks(const ProjectStateService& service, int beat)
{
    LockBlock block;
    service.readBeatLocks(block.lanes(), beat);
    return block;
}
} // namespace

// Works out the result by running the edit on copies of the tracks, then demands the same of the
// service in its return value, the slot, the stored events and the undo list.
TEST(ProjectStateEdits, EachStepEditIsOneUndoStepAndANoOpEditIsNone)
{
    using namespace stepedit;
    struct Case
    {
        const char* name;
        EventEdit edit;
        StepSelection selection;
        bool changes;
    };
    // Covers all the hits of both tracks: 0, 4, 8 and 12 on track 0, 2 and 6 on track 3.
    const auto bothTracks = selectionOf({ { 0, test::stepRange(0, 15) }, { 3, test::stepRange(0, 7) } });
    // The last four rows must change nothing: the steps picked for clearing are empty, the hits on
    // 0 and 4 already have velocity 100, no hit is a ratchet, and the final row selects no track.
    const Case cases[] = {
        { "Clear", clear(), bothTracks, true },
        { "Fill every 2nd step", fill(2, 90), bothTracks, true },
        { "Set velocity", setVelocity(64), bothTracks, true },
        { "Shift right", shift(1), bothTracks, true },
        { "Ratchet", ratchet(3), selectionOf({ { 3, { 2 } } }), true },
        { "Clear empty steps", clear(), selectionOf({ { 0, { 1, 2, 3 } }, { 3, { 0, 1 } } }), false },
        { "Velocity already set", setVelocity(100), selectionOf({ { 0, { 0, 4 } } }), false },
        { "Remove missing ratchets", removeRatchets(), bothTracks, false },
        { "Nothing selected", clear(), StepSelection {}, false },
    };
    for (const auto& c : cases)
    {
        // A new service per row keeps one row's events and undo entries out of the next.
        ProjectStateService service(nullptr);
        fillPad(service);
        const auto before = service.getBeatSlot(kPad).tracks;

        // What the edit makes of each selected track on its own.
        auto expected = before;
        for (int t = 0; t < kNumTracks; ++t)
            if (! c.selection[t].empty())
                c.edit(expected[(size_t) t], c.selection[t], t);
        // Tests the row itself before the service is involved; with a wrong flag the checks below
        // would prove nothing.
        ASSERT_EQ(expected != before, c.changes) << c.name;

        EXPECT_EQ(service.applyStepEdit(c.name, c.selection, c.edit, true, -1), c.changes) << c.name;

        EXPECT_EQ(service.getBeatSlot(kPad).tracks, expected) << c.name;
        // Runs over all the tracks, so an edit that spilled onto an unselected one fails too.
        for (int t = 0; t < kNumTracks; ++t)
            EXPECT_EQ(storedEvents(service, kPad, t), expected[(size_t) t]) << c.name << " track " << t;
        EXPECT_EQ(service.undoManager.getUndoDescriptions(),
                  c.changes ? juce::StringArray(c.name) : juce::StringArray())
            << c.name;

        if (c.changes)
        {
            // In the rows that edit both tracks, a single undo has to bring both back; with an
            // entry per track one of them would stay edited.
            ASSERT_TRUE(service.undoManager.undo());
            EXPECT_EQ(service.getBeatSlot(kPad).tracks, before) << c.name;
        }
    }
}

TEST(ProjectStateEdits, SuccessiveStepEditsUndoOneByOne)
{
    ProjectStateService service(nullptr);
    fillPad(service);
    const auto kick = selectionOf({ { 0, test::stepRange(0, 15) } });

    service.applyStepEdit("Set velocity", kick, stepedit::setVelocity(50), true, -1);
    service.applyStepEdit("Set velocity", kick, stepedit::setVelocity(50), true, -1); // no change
    service.applyStepEdit("Offbeats", kick, stepedit::offBeats(70), true, -1);
    // Newest first. Three calls leave two entries, because the repeat at velocity 50 finds nothing
    // to change.
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray({ "Offbeats", "Set velocity" }));

    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_EQ(test::velocitiesOf(service.getBeatSlot(kPad).tracks[0]), std::vector<int>({ 50, 50, 50, 50 }));
    // Had the repeat left an entry, this undo would be spent on it and the velocities would still
    // read 50.
    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_EQ(test::velocitiesOf(service.getBeatSlot(kPad).tracks[0]), std::vector<int>({ 100, 100, 100, 100 }));
}

TEST(ProjectStateEdits, ARenderedPadRefusesStepAndLockEdits)
{
    juce::TemporaryFile rendered(".wav");
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));

    ProjectStateService service(nullptr);
    fillPad(service);
    // This path is what makes the pad count as rendered; the temporary file gives it a file that
    // exists.
    service.renderedBeatFiles[kPad] = rendered.getFile().getFullPathName();
    const auto before = service.getBeatSlot(kPad).tracks;
    // Steps 0, 4 and 8 hold hits, so Clear would change the track if it were let through.
    const auto kick = selectionOf({ { 0, { 0, 4, 8 } } });

    EXPECT_FALSE(service.applyStepEdit("Clear", kick, stepedit::clear(), true, -1));
    service.applyLockEdit("Randomize locks", kick, locks::randomize(locks::kLockPitch, 1));

    EXPECT_EQ(service.getBeatSlot(kPad).tracks, before);
    EXPECT_EQ(storedLocks(service, kPad), LockBlock());
    EXPECT_FALSE(service.undoManager.canUndo());

    // Once the audio file is gone the pad is a sequence again.
    service.renderedBeatFiles[kPad].clear();
    // The very call refused above now succeeds, so nothing but the path stood in its way.
    EXPECT_TRUE(service.applyStepEdit("Clear", kick, stepedit::clear(), true, -1));
}

TEST(ProjectStateEdits, LockEditsCommitAsOneStepAndLocksOffTheLanesAreDropped)
{
    using namespace locks;
    const auto kickAndHat = selectionOf({ { 0, { 0, 4, 8 } }, { 4, { 1 } } });
    struct Case
    {
        const char* name;
        LockEdit edit;
        std::vector<std::pair<int, int>> keptRows; // (track, parameter) rows that end up as the edit wrote them
    };
    // Neither track keeps Drive, so that row must leave no undo entry either; the combined row
    // loses its Drive half as well as HAT's Pitch.
    const Case cases[] = {
        // KICK shows Pitch; HAT does not, so its Pitch locks are dropped.
        { "Randomize pitch", randomize(kLockPitch, 11), { { 0, kLockPitch } } },
        { "Randomize volume", randomize(kLockVolume, 11), { { 0, kLockVolume }, { 4, kLockVolume } } },
        { "Randomize drive", randomize(kLockDrive, 11), {} },
        { "Randomize pitch and drive",
          combine({ randomize(kLockPitch, 5), randomize(kLockDrive, 5) }),
          { { 0, kLockPitch } } },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        fillPad(service);

        // Takes the edit's output without the service, so it still holds the rows the service will
        // drop. The comparison needs an edit that writes the same values when run again, hence the
        // seed given to randomize.
        LockBlock direct;
        for (int t = 0; t < kNumTracks; ++t)
            if (! kickAndHat[t].empty())
                c.edit(direct.lanes(), t, kickAndHat[t]);

        service.applyLockEdit(c.name, kickAndHat, c.edit);

        // Starts without locks and takes over just the kept rows, so a lock that survives anywhere
        // else counts as a difference.
        LockBlock expected;
        for (const auto& [track, param] : c.keptRows)
            for (int s = 0; s < kNumSteps; ++s)
                expected.at(track, param, s) = direct.at(track, param, s);
        const auto stored = storedLocks(service, kPad);
        EXPECT_EQ(stored.differences(expected), 0) << c.name;
        // Guards against an edit that wrote nothing: stored and expected would then both be empty
        // and agree.
        EXPECT_EQ(stored.differences(LockBlock()) > 0, ! c.keptRows.empty()) << c.name;
        EXPECT_EQ(service.undoManager.getUndoDescriptions(),
                  c.keptRows.empty() ? juce::StringArray() : juce::StringArray(c.name))
            << c.name;
    }
}

TEST(ProjectStateEdits, LockEditsSeeSortedStepsAndClearUndoesCleanly)
{
    ProjectStateService service(nullptr);
    fillPad(service);

    std::vector<std::pair<int, std::vector<int>>> visits;
    // Records what the service hands over and writes a known value, so both the call and its
    // stored result can be checked.
    const locks::LockEdit recordAndLock = [&visits](locks::Lane& lanes, int track, const std::vector<int>& steps) {
        visits.emplace_back(track, steps);
        for (const int s : steps)
            lanes[track][locks::kLockDecay][s] = 200;
    };
    // The steps of track 0 go in as 8, 0, 4 and have to reach the edit as 0, 4, 8, in one call per
    // selected track.
    service.applyLockEdit("Draw decay", selectionOf({ { 0, { 8, 0, 4 } }, { 9, { 3 } } }), recordAndLock);

    const std::vector<std::pair<int, std::vector<int>>> expectedVisits { { 0, { 0, 4, 8 } }, { 9, { 3 } } };
    EXPECT_EQ(visits, expectedVisits);
    EXPECT_EQ(storedLocks(service, kPad).at(0, locks::kLockDecay, 4), 200);
    EXPECT_EQ(storedLocks(service, kPad).at(9, locks::kLockDecay, 3), 200);

    service.applyLockEdit("Clear locks", selectionOf({ { 0, test::stepRange(0, 127) }, { 9, { 3 } } }),
                          locks::clear(-1));
    EXPECT_EQ(storedLocks(service, kPad), LockBlock());
    // Reading zeros back would not show whether the property is still there, so its removal is
    // checked on the state itself.
    EXPECT_FALSE(service.getProjectState().getChildWithName("StepLocks").hasProperty("Lock2_0_2"));
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray({ "Clear locks", "Draw decay" }));

    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_EQ(storedLocks(service, kPad).at(0, locks::kLockDecay, 8), 200);

    // No selected step: the edit is never called and no step is added.
    visits.clear();
    service.applyLockEdit("Draw decay", StepSelection {}, recordAndLock);
    EXPECT_TRUE(visits.empty());
    // Clear locks was undone above, so one entry is left; a commit for the empty selection would
    // have added a second.
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Draw decay"));
}
} // namespace quillon
