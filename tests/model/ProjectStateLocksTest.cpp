/*
 * Checks the parameter locks of a pad, a block of 12 tracks by 15 parameters by 128 steps with one
 * byte per cell, where 0 means no lock. applyLockChanges takes a list of cell changes, drops those
 * that may not be made and stores each touched row as hex text on the project's StepLocks node;
 * readBeatLocks turns the texts back into a block. What may be drawn depends on the lanes of the
 * track, which are worked out from the LockSlots texts, the defaults and the locks already stored.
 * The remaining cases cover the loop window and the held masks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/LockParameters.h"
#include "model/LockRows.h"
#include "model/PadContentKeys.h"
#include "model/ProjectStateService.h"
#include "model/RestoreHeldLocks.h"
#include "support/LockBlock.h"
#include "support/RecordingProjectListener.h"

namespace quillon
{
namespace
{
using test::RecordingProjectListener;
using namespace locks;

std::unique_ptr<test::LockBlock> readLocks(const ProjectStateService& service, int beat)
{
    auto block = test::makeLockBlock();
    service.readBeatLocks(block->lanes(), beat);
    return block;
}

juce::ValueTree stepLocksOf(const ProjectStateService& service)
{
    return service.getProjectState().getChildWithName("StepLocks");
}

// Compares the raw bytes with a newly made block, so it relies on makeLockBlock giving an empty
// one.
bool isUnlocked(const test::LockBlock& block)
{
    const auto empty = test::makeLockBlock();
    return std::memcmp(block.lanes(), empty->lanes(), sizeof(Lane)) == 0;
}

// The lane choice of KICK as the lane menu stores it; an empty text stores nothing.
void storeKickSlots(ProjectStateService& service, const juce::String& text)
{
    if (text.isEmpty())
        return;
    // Adds another node on each call, so use it once per service: a lookup by name finds the first
    // such child.
    juce::ValueTree slots("LockSlots");
    slots.setProperty("Slots0", text, nullptr);
    service.getProjectState().appendChild(slots, nullptr);
}

// The number of cells of the pad that hold a lock.
int lockedCells(const ProjectStateService& service, int beat)
{
    // Counts over the whole pad, so a case can also notice locks that turned up in cells it did
    // not name.
    const auto block = readLocks(service, beat);
    int count = 0;
    for (int t = 0; t < kNumTracks; ++t)
        for (int p = 0; p < kNumLockParameters; ++p)
            for (int s = 0; s < kNumSteps; ++s)
                count += block->lanes()[t][p][s] != 0 ? 1 : 0;
    return count;
}
} // namespace

TEST(ProjectStateLocks, DrawnLockIsStoredAsHexAndErasingItRemovesTheProperty)
{
    ProjectStateService service(nullptr);
    RecordingProjectListener recorder(service);

    service.applyLockChanges(3, { { 0, kLockPitch, 0, 128 } }, "Draw locks", true);

    ASSERT_TRUE(stepLocksOf(service).isValid());
    // The name holds pad, track and parameter. Step 0 has the value 128, hex 80, and the 127 empty
    // steps follow with two zeros each, 254 in all.
    EXPECT_EQ(stepLocksOf(service)["Lock3_0_0"].toString(), "80" + juce::String::repeatedString("0", 254));
    EXPECT_EQ(stepLocksOf(service).getNumProperties(), 1);
    EXPECT_EQ(readLocks(service, 3)->lanes()[0][kLockPitch][0], 128);
    EXPECT_EQ(lockedCells(service, 3), 1);
    EXPECT_EQ(lockedCells(service, 2), 0);
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Draw locks"));
    // The first lock also creates the StepLocks node, yet the listener hears of the pad once.
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidChangeBeatLocks(3)"));

    // The value 0 erases. This was the only lock of the row, so the property is removed and no row
    // of zeros is kept.
    service.applyLockChanges(3, { { 0, kLockPitch, 0, 0 } }, "Erase locks", true);
    EXPECT_FALSE(stepLocksOf(service).hasProperty("Lock3_0_0"));
    EXPECT_EQ(lockedCells(service, 3), 0);
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray({ "Erase locks", "Draw locks" }));

    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_EQ(readLocks(service, 3)->lanes()[0][kLockPitch][0], 128);
}

TEST(ProjectStateLocks, ChangesAreCheckedAgainstThePadAndTheTrackLanes)
{
    struct Case
    {
        const char* name;
        juce::String kickSlots; // empty: no LockSlots node
        std::vector<LockChange> changes;
        std::vector<LockChange> stored; // the cells that hold a lock afterwards
    };
    // A lock can be drawn only on a parameter that one of the track's four lanes shows. KICK shows
    // Pitch, Decay, Volume and Filter by default, so Attack is dropped until a valid lane text
    // names it; "6,2,5" has three entries, counts as invalid and brings the defaults back. Drive
    // and Low are refused even when the text names them. A bad change is dropped by itself and the
    // rest of the list still applies.
    const Case cases[] = {
        { "a shown lane", {}, { { 0, kLockDecay, 9, 50 } }, { { 0, kLockDecay, 9, 50 } } },
        { "Drive never shows in a lane", {}, { { 0, kLockDrive, 9, 50 } }, {} },
        { "Low never shows either", "0,9,2,5", { { 0, kLockLow, 9, 50 } }, {} },
        { "Attack is not a default lane of KICK", {}, { { 0, kLockAttack, 1, 10 } }, {} },
        { "Attack chosen for a lane", "6,2,5,1", { { 0, kLockAttack, 1, 10 } }, { { 0, kLockAttack, 1, 10 } } },
        { "an invalid lane text falls back to the defaults", "6,2,5", { { 0, kLockAttack, 1, 10 } }, {} },
        { "outside the block",
          {},
          { { 12, 0, 0, 9 }, { -1, 0, 0, 9 }, { 0, 15, 0, 9 }, { 0, -1, 0, 9 }, { 0, 0, 128, 9 }, { 0, 0, -1, 9 } },
          {} },
        { "a later change of a cell wins",
          {},
          { { 2, kLockPitch, 4, 10 }, { 2, kLockPitch, 4, 20 } },
          { { 2, kLockPitch, 4, 20 } } },
        { "a dropped change does not hide the others",
          {},
          { { 0, kLockDrive, 0, 9 }, { 11, kLockVolume, 127, 255 } },
          { { 11, kLockVolume, 127, 255 } } },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        storeKickSlots(service, c.kickSlots);

        service.applyLockChanges(9, c.changes, "Draw locks", true);

        const auto block = readLocks(service, 9);
        for (const auto& cell : c.stored)
            EXPECT_EQ(block->lanes()[cell.track][cell.parameter][cell.step], cell.value) << c.name;
        // The total also has to match, or a wrongly accepted change in another cell would go
        // unnoticed.
        EXPECT_EQ(lockedCells(service, 9), (int) c.stored.size()) << c.name;
        // A list of which nothing was accepted must leave no empty undo step behind.
        EXPECT_EQ(service.undoManager.canUndo(), ! c.stored.empty()) << c.name;
    }
}

TEST(ProjectStateLocks, ClearingIsAcceptedOnEveryParameter)
{
    // A Drive row that came in with a loaded project can be cleared, though it can never be drawn.
    ProjectStateService service(nullptr);
    juce::ValueTree stored("StepLocks");
    // 256 digits in all: ff puts 255 on step 0, 252 zeros cover steps 1 to 126, and 01 puts 1 on
    // step 127.
    stored.setProperty("Lock0_0_8", "ff" + juce::String::repeatedString("0", 252) + "01", nullptr);
    service.getProjectState().appendChild(stored, nullptr);

    service.applyLockChanges(0, { { 0, kLockDrive, 0, 0 } }, "Erase locks", true);
    // Step 127 still holds a lock, so the row stays stored; the property goes only with the second
    // erase.
    EXPECT_EQ(readLocks(service, 0)->lanes()[0][kLockDrive][0], 0);
    EXPECT_EQ(readLocks(service, 0)->lanes()[0][kLockDrive][127], 1);

    service.applyLockChanges(0, { { 0, kLockDrive, 127, 0 } }, "Erase locks", true);
    EXPECT_FALSE(stepLocksOf(service).hasProperty("Lock0_0_8"));
    EXPECT_EQ(service.undoManager.getUndoDescriptions().size(), 2);
}

TEST(ProjectStateLocks, ARenderedPadRefusesTheWholeCommit)
{
    juce::TemporaryFile rendered(".wav");
    // The content doesn't have to be real audio, because the case depends only on the file being
    // there.
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory);

    struct Case
    {
        juce::String path;
        bool written;
    };
    // The pad refuses changes only if its path names an existing file. An empty path, a file that
    // is gone and a folder all leave it open for editing.
    const Case cases[] = {
        { rendered.getFile().getFullPathName(), false },
        { {}, true },
        { rendered.getFile().getSiblingFile("no-such-render.wav").getFullPathName(), true },
        { folder.getFullPathName(), true },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        service.renderedBeatFiles[4] = c.path;
        RecordingProjectListener recorder(service);

        service.applyLockChanges(4, { { 0, kLockPitch, 0, 100 } }, "Draw locks", true);

        EXPECT_EQ(lockedCells(service, 4), c.written ? 1 : 0) << c.path;
        EXPECT_EQ(service.undoManager.canUndo(), c.written) << c.path;
        // A refused commit is silent: it adds no undo step and sends no notification.
        EXPECT_EQ(recorder.calls.isEmpty(), ! c.written) << c.path;

        // Other pads are not affected by pad 4's audio.
        service.applyLockChanges(5, { { 0, kLockPitch, 0, 100 } }, "Draw locks", true);
        EXPECT_EQ(lockedCells(service, 5), 1) << c.path;
    }
}

TEST(ProjectStateLocks, CommitsThatChangeNothingOpenNoUndoStep)
{
    struct Case
    {
        const char* name;
        int beat;
        std::vector<LockChange> changes;
    };
    // The list is worked out to its final values before it is compared with the stored ones.
    // Writing 9 and then 77 into a cell that already holds 77 is therefore no change, even though
    // the first entry differs.
    const Case cases[] = {
        { "no changes", 1, {} },
        { "the stored value again", 1, { { 0, kLockPitch, 3, 77 } } },
        { "clearing an empty cell", 1, { { 0, kLockPitch, 4, 0 } } },
        { "a cell put back in the same list", 1, { { 0, kLockPitch, 3, 9 }, { 0, kLockPitch, 3, 77 } } },
        { "pad 16", 16, { { 0, kLockPitch, 3, 9 } } },
        { "pad -1", -1, { { 0, kLockPitch, 3, 9 } } },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        service.applyLockChanges(1, { { 0, kLockPitch, 3, 77 } }, "Setup", true);
        // Removes the undo step of the setup, so that canUndo speaks for the commit under test.
        service.undoManager.clearUndoHistory();
        RecordingProjectListener recorder(service);

        service.applyLockChanges(c.beat, c.changes, "Draw locks", true);

        EXPECT_FALSE(service.undoManager.canUndo()) << c.name;
        EXPECT_TRUE(recorder.calls.isEmpty()) << c.name;
        EXPECT_EQ(stepLocksOf(service).getNumProperties(), 1) << c.name;
        EXPECT_EQ(readLocks(service, 1)->lanes()[0][kLockPitch][3], 77) << c.name;
    }
}

TEST(ProjectStateLocks, CommitsWithoutTransactionJoinTheOpenOne)
{
    ProjectStateService service(nullptr);
    service.undoManager.beginNewTransaction("Paste pad");
    // With false the commit opens no transaction and its description goes unused, so both pads
    // land in "Paste pad".
    service.applyLockChanges(2, { { 1, kLockPitch, 0, 5 } }, "ignored", false);
    service.applyLockChanges(3, { { 1, kLockPitch, 0, 5 } }, "ignored", false);
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Paste pad"));

    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_EQ(lockedCells(service, 2), 0);
    EXPECT_EQ(lockedCells(service, 3), 0);
    // The first commit created the StepLocks node inside the same transaction, so the undo takes
    // the node away as well.
    EXPECT_FALSE(stepLocksOf(service).isValid());
}

TEST(ProjectStateLocks, StoredRowsReadThroughTheService)
{
    struct Case
    {
        const char* name;
        juce::String key;
        juce::String text;
        int beat;
        std::vector<std::pair<int, int>> stepValues; // of track 2, parameter 5
    };
    // 256 digits: 7f is 127 on step 0, 126 pairs of zeros follow, and 0a is 10 on step 127.
    const auto full = "7f" + juce::String::repeatedString("00", 126) + "0a";
    // Digits are read one by one. In "AB1F" both digits of step 0 are upper case and give 0, while
    // step 1 keeps its 1 and loses the F, which makes 0x10. A last step with just one digit counts
    // as empty. A row stored under pad -1 is not read even when that pad is asked for.
    const Case cases[] = {
        { "a full row", "Lock6_2_5", full, 6, { { 0, 127 }, { 1, 0 }, { 127, 10 } } },
        { "255 digits leave the last step empty",
          "Lock6_2_5",
          full.dropLastCharacters(1),
          6,
          { { 0, 127 }, { 127, 0 } } },
        { "upper-case digits read as 0", "Lock6_2_5", "AB1F", 6, { { 0, 0 }, { 1, 0x10 } } },
        { "another pad's row", "Lock7_2_5", full, 6, { { 0, 0 } } },
        { "a pad outside the project", "Lock-1_2_5", full, -1, { { 0, 0 } } },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        juce::ValueTree stored("StepLocks");
        stored.setProperty(c.key, c.text, nullptr);
        service.getProjectState().appendChild(stored, nullptr);

        const auto block = readLocks(service, c.beat);
        for (const auto& [step, value] : c.stepValues)
            EXPECT_EQ(block->lanes()[2][5][step], value) << c.name << " step " << step;
    }
}

TEST(ProjectStateLocks, LockWindowStartsAtTheFirstStepOfTheLoopRange)
{
    struct Case
    {
        int startBar;
        int endBar;
        int length;
    };
    // The end bar is included and a bar has 16 steps: 6 to 7 gives 32, and 2 to 2 gives 16. An end
    // before the start gives an empty window.
    const Case cases[] = { { 6, 7, 32 }, { 0, 7, 128 }, { 2, 2, 16 }, { 5, 3, 0 } };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        std::vector<LockChange> changes;
        // Step s gets the value s + 1, from 1 to 128. No two steps are alike and none is 0, so a
        // window cut at the wrong place shows up.
        for (int s = 0; s < kNumSteps; ++s)
            changes.push_back({ 0, kLockPitch, s, (uint8_t) (s + 1) });
        service.applyLockChanges(8, changes, "Draw locks", true);
        service.getBeat(8).setProperty("StartBeatKey", c.startBar, nullptr);
        service.getBeat(8).setProperty("EndBeatKey", c.endBar, nullptr);

        auto window = test::makeLockBlock();
        // A stale lock on a track the pad does not use; the window must overwrite the whole block,
        // not just the rows that have locks.
        window->lanes()[5][0][0] = 99;
        service.getBeatLockWindow(window->lanes(), 8);

        for (int i = 0; i < kNumSteps; ++i)
        {
            // For bars 6 to 7 window step 0 is pad step 96, which holds 97.
            const int expected = i < c.length ? c.startBar * 16 + i + 1 : 0;
            ASSERT_EQ(window->lanes()[0][kLockPitch][i], expected) << c.startBar << ".." << c.endBar << " " << i;
        }
        EXPECT_EQ(window->lanes()[5][0][0], 0);
    }
}

TEST(ProjectStateLocks, LockSlotsAreResolvedFromTheStoredTextsAndThePadLocks)
{
    using Slots = std::array<int, 4>;
    struct Case
    {
        const char* name;
        juce::String kickSlots; // empty: not stored
        std::vector<LockChange> kickLocks;
        Slots kick;
    };
    // In "0,8,2,5" the entries stand for Pitch, Drive, Decay and Volume. Drive can't have a lane,
    // and of the defaults only Filter is still free, so it takes the second place. A locked
    // parameter that no lane shows gets one: Attack replaces Filter, the last lane without a lock,
    // so that the lock can be seen.
    const Case cases[] = {
        { "defaults", {}, {}, { kLockPitch, kLockDecay, kLockVolume, kLockFilter } },
        { "Drive replaced by the first free default lane",
          "0,8,2,5",
          {},
          { kLockPitch, kLockFilter, kLockDecay, kLockVolume } },
        { "a trailing comma is invalid", "0,1,2,", {}, { kLockPitch, kLockDecay, kLockVolume, kLockFilter } },
        { "locked Attack takes the last unlocked lane",
          {},
          { { 0, kLockAttack, 0, 10 } },
          { kLockPitch, kLockDecay, kLockVolume, kLockAttack } },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        storeKickSlots(service, c.kickSlots);
        if (! c.kickLocks.empty())
        {
            // Stored directly: Attack is not on a lane yet, so a commit would drop it.
            auto row = test::makeLockBlock();
            for (const auto& cell : c.kickLocks)
                row->lanes()[cell.track][cell.parameter][cell.step] = cell.value;
            juce::ValueTree stored("StepLocks");
            // The lock sits on pad 11, while readLockSlots takes no pad: a lock on one pad changes
            // the lanes of the track for the whole project. Only the Attack row is stored, so a
            // case with another parameter would need its own row here.
            stored.setProperty(lockKey(11, 0, kLockAttack), encodeLockRow(row->lanes()[0][kLockAttack]), nullptr);
            service.getProjectState().appendChild(stored, nullptr);
        }

        LockSlotTable table;
        service.readLockSlots(table);
        EXPECT_EQ(table[0], c.kick) << c.name;
        // Track 1 has defaults of its own and is not affected by the choice or the locks of KICK.
        EXPECT_EQ(table[1], (Slots { kLockPitch, kLockPan, kLockVolume, kLockSend2 })) << c.name;
    }
}

TEST(ProjectStateLocks, LaneChoicesRaiseTheirNotification)
{
    ProjectStateService service(nullptr);
    juce::ValueTree slots("LockSlots");
    // The node is added before the recorder exists, so only the change of the lane text is
    // recorded.
    service.getProjectState().appendChild(slots, nullptr);
    RecordingProjectListener recorder(service);
    slots.setProperty("Slots3", "0,1,2,3", &service.undoManager);
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidChangeLockSlots()"));
}

TEST(ProjectStateLocks, HeldMasksAndRestoringHeldRows)
{
    ProjectStateService service(nullptr);
    EXPECT_EQ(service.getHeldTracks(), (std::array<bool, 12> {}));
    EXPECT_EQ(service.getHeldLockParams(), (std::array<bool, 15> {}));

    // Bit t holds track t, so this mask holds tracks 2 and 11; the parameter mask works the same
    // way.
    service.getProjectState().setProperty("HeldTracks", (1 << 2) | (1 << 11), nullptr);
    service.getProjectState().setProperty("HeldLockParams", 1 << kLockVolume, nullptr);
    const auto heldTracks = service.getHeldTracks();
    const auto heldParams = service.getHeldLockParams();
    for (int t = 0; t < kNumTracks; ++t)
        EXPECT_EQ(heldTracks[(size_t) t], t == 2 || t == 11) << t;
    for (int p = 0; p < kNumLockParameters; ++p)
        EXPECT_EQ(heldParams[(size_t) p], p == kLockVolume) << p;

    auto previous = test::makeLockBlock();
    auto proposed = test::makeLockBlock();
    // The old block is all 1 and the proposal all 2, so each cell of the output shows where it
    // came from.
    std::memset(previous->lanes(), 1, sizeof(Lane));
    std::memset(proposed->lanes(), 2, sizeof(Lane));

    struct Case
    {
        const char* name;
        bool intoProposed;
    };
    // In the second case the output and the proposal are the same memory, so the held rows have to
    // be restored in place without spoiling the others.
    for (const Case& c : { Case { "separate output", false }, Case { "output is the proposal", true } })
    {
        auto separate = test::makeLockBlock();
        auto proposal = test::makeLockBlock();
        // A new copy for each case, because the in-place case overwrites its proposal.
        std::memcpy(proposal->lanes(), proposed->lanes(), sizeof(Lane));
        auto& out = c.intoProposed ? proposal->lanes() : separate->lanes();

        restoreHeldLocks(out, service, previous->lanes(), proposal->lanes());

        for (int t = 0; t < kNumTracks; ++t)
            for (int p = 0; p < kNumLockParameters; ++p)
            {
                // Either mask is enough: a held track keeps all its parameters, and a held
                // parameter is kept on every track.
                const int expected = (t == 2 || t == 11 || p == kLockVolume) ? 1 : 2;
                EXPECT_EQ(out[t][p][0], expected) << c.name << " " << t << "/" << p;
                EXPECT_EQ(out[t][p][127], expected) << c.name << " " << t << "/" << p;
            }
    }
    // The restore works on the blocks it is given and stores nothing in the project, so pad 0
    // still has no locks.
    EXPECT_TRUE(isUnlocked(*readLocks(service, 0)));
}
} // namespace quillon
