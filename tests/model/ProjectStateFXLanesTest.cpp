/*
 * Checks how the FX steps of a pad are stored, edited and handed on as a block. Each row is a text
 * of one digit per step, kept under a name made of pad and row on the project's FXLanes node, and
 * a row without steps has no property. writeBeatFXLanes is given the previous and the new rows and
 * touches the rows that differ between them; the reader turns the texts back into numbers.
 * getBeatFXBlock then cuts out the pad's loop range and adds the rack settings, which belong to
 * the project and not to one pad.
 */
#include <gtest/gtest.h>

#include "model/ProjectStateService.h"
#include "support/RecordingProjectListener.h"

namespace quillon
{
namespace
{
using test::RecordingProjectListener;

juce::ValueTree fxLanesOf(const ProjectStateService& service)
{
    return service.getProjectState().getChildWithName("FXLanes");
}

BeatFXRows readRows(const ProjectStateService& service, int beat)
{
    BeatFXRows rows;
    service.readBeatFXLanes(rows, beat);
    return rows;
}
} // namespace

TEST(ProjectStateFXLanes, RowsAreWrittenReadBackAndEmptyRowsRemoved)
{
    ProjectStateService service(nullptr);
    RecordingProjectListener recorder(service);

    BeatFXRows rows {};
    rows[0][5] = 3;
    rows[2][0] = 1;
    rows[2][127] = 4;
    service.writeBeatFXLanes(7, {}, rows, "Edit FX steps", true);

    const auto lanes = fxLanesOf(service);
    ASSERT_TRUE(lanes.isValid());
    // Step 5 holds 3, so five zeros come first; the zeros after the last set step are not stored.
    EXPECT_EQ(lanes["FX7_0"].toString(), "000003");
    EXPECT_FALSE(lanes.hasProperty("FX7_1"));
    // Step 127 is set, so this row needs its full 128 digits: 1, then 126 zeros, then 4.
    EXPECT_EQ(lanes["FX7_2"].toString(), "1" + juce::String::repeatedString("0", 126) + "4");
    EXPECT_FALSE(lanes.hasProperty("FX7_3"));
    EXPECT_EQ(readRows(service, 7), rows);
    EXPECT_EQ(readRows(service, 6), BeatFXRows {});
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Edit FX steps"));
    // Two rows are written, so at least two calls are expected. The exact number is left open, but
    // the next line makes sure that no other kind of call is among them.
    EXPECT_GE(recorder.count("onDidChangeBeatFX(7)"), 2);
    EXPECT_EQ(recorder.calls.size(), recorder.count("onDidChangeBeatFX(7)"));

    // Clearing row 0 removes its property; row 2 is left alone.
    auto cleared = rows;
    cleared[0].fill(0);
    // The old rows go in as the previous state, so row 2, equal in both arguments, is not written
    // again.
    service.writeBeatFXLanes(7, rows, cleared, "Erase FX steps", true);
    EXPECT_FALSE(fxLanesOf(service).hasProperty("FX7_0"));
    EXPECT_TRUE(fxLanesOf(service).hasProperty("FX7_2"));
    EXPECT_EQ(readRows(service, 7), cleared);

    // Each write undoes on its own; the first also takes the FXLanes node away again.
    ASSERT_TRUE(service.undoManager.undo());
    // The undo brings back row 0 although its property had been removed, not just changed.
    EXPECT_EQ(readRows(service, 7), rows);
    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_FALSE(fxLanesOf(service).isValid());
}

TEST(ProjectStateFXLanes, AWriteThatChangesNoRowOpensNoUndoStep)
{
    BeatFXRows stored {};
    stored[1][3] = 2;

    auto withInvalidValues = stored;
    withInvalidValues[3][10] = 7; // 5 and above count as empty

    struct Case
    {
        const char* name;
        BeatFXRows previous;
        BeatFXRows rows;
    };
    // In the last case both arguments are empty while the pad still holds a step, and that step
    // must survive. The write is decided by the difference between previous and new rows, not by
    // what the tree holds, so a caller has to pass the true previous state to clear anything.
    const Case cases[] = {
        { "identical rows", stored, stored },
        { "only values that count as empty differ", stored, withInvalidValues },
        { "all empty", {}, {} },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        // Puts the same step in the tree for each case; the history is emptied afterwards, so
        // canUndo reflects the second write.
        service.writeBeatFXLanes(2, {}, stored, "Setup", false);
        service.undoManager.clearUndoHistory();

        service.writeBeatFXLanes(2, c.previous, c.rows, "Edit FX steps", true);
        EXPECT_FALSE(service.undoManager.canUndo()) << c.name;
        EXPECT_EQ(readRows(service, 2), stored) << c.name;
    }

    // On a project without FX an empty write must not even create the FXLanes node, as that would
    // already be a change.
    ProjectStateService fresh(nullptr);
    fresh.writeBeatFXLanes(0, {}, {}, "Edit FX steps", true);
    EXPECT_FALSE(fxLanesOf(fresh).isValid());
    EXPECT_FALSE(fresh.undoManager.canUndo());
}

TEST(ProjectStateFXLanes, WritesWithoutTransactionJoinTheOpenOne)
{
    ProjectStateService service(nullptr);
    BeatFXRows rows {};
    rows[3][0] = 4;

    service.undoManager.beginNewTransaction("Paste pad");
    // With false as the last argument no transaction is opened and the description goes unused, so
    // one undo takes back both pads.
    service.writeBeatFXLanes(1, {}, rows, "ignored", false);
    service.writeBeatFXLanes(2, {}, rows, "ignored", false);

    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Paste pad"));
    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_EQ(readRows(service, 1), BeatFXRows {});
    EXPECT_EQ(readRows(service, 2), BeatFXRows {});
}

TEST(ProjectStateFXLanes, PadsOutsideTheProjectAreNeitherReadNorWritten)
{
    ProjectStateService service(nullptr);
    BeatFXRows rows {};
    rows[0][0] = 1;

    for (const int beat : { -1, 16, 1000 })
    {
        service.writeBeatFXLanes(beat, {}, rows, "Edit FX steps", true);
        EXPECT_FALSE(fxLanesOf(service).isValid()) << beat;
        EXPECT_FALSE(service.undoManager.canUndo()) << beat;
    }

    // A stored row under such a name is ignored by the reader and the block.
    service.getProjectState().appendChild(juce::ValueTree("FXLanes"), nullptr);
    fxLanesOf(service).setProperty("FX-1_0", "1111", nullptr);
    fxLanesOf(service).setProperty("FX16_0", "1111", nullptr);
    EXPECT_EQ(readRows(service, -1), BeatFXRows {});
    EXPECT_EQ(readRows(service, 16), BeatFXRows {});

    BeatFXBlock block;
    // Values left over from an earlier use of the block. For a pad that does not exist the call
    // has to clear them, not return with the block untouched.
    block.length = 99;
    block.steps[0][0] = 3;
    service.getBeatFXBlock(block, 16);
    EXPECT_EQ(block.length, 0);
    EXPECT_EQ(block.steps, BeatFXRows {});
}

TEST(ProjectStateFXLanes, StoredTextsReadThroughTheService)
{
    struct Case
    {
        juce::String text;
        std::vector<uint8_t> firstSteps;
    };
    // The digits 5 to 9 read as 0. A letter also reads as 0 but still takes up its step, so in
    // "2a3" the 3 lands on step 2. Steps after the end of a short text are 0, and of 200 digits
    // the first 128 count.
    const Case cases[] = {
        { "0123456789", { 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0 } },
        { "2a3", { 2, 0, 3, 0 } },
        { "", { 0, 0 } },
        { juce::String::repeatedString("1", 200), std::vector<uint8_t>(128, 1) },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        juce::ValueTree lanes("FXLanes");
        lanes.setProperty("FX4_1", c.text, nullptr);
        service.getProjectState().appendChild(lanes, nullptr);

        const auto rows = readRows(service, 4);
        for (size_t i = 0; i < c.firstSteps.size(); ++i)
            EXPECT_EQ(rows[1][i], c.firstSteps[i]) << c.text << " step " << i;
        EXPECT_EQ(rows[0], FXRow {}) << c.text;
    }
}

TEST(ProjectStateFXLanes, BlockSlicesTheLoopWindowAndCarriesTheRack)
{
    BeatFXRows rows {};
    // The values run 1, 2, 3, 4 and repeat, with no 0 among them, so a 0 in the window can't be a
    // stored step.
    for (int s = 0; s < kNumSteps; ++s)
        rows[1][(size_t) s] = (uint8_t) (1 + s % 4);

    struct Case
    {
        int startBar;
        int endBar;
        int length;
        int firstPadStep; // pad step at window step 0
        int lastInPad; // window steps past this one read 0
    };
    // Both bars belong to the range and a bar has 16 steps: 2 to 3 gives 32 steps from pad step
    // 32. An end before the start gives length 0. Bars 1 to 9 would be 144 steps, cut to 128; they
    // start at pad step 16, so only 112 steps remain and the window reads 0 after step 111.
    const Case cases[] = {
        { 2, 3, 32, 32, 31 }, { 0, 7, 128, 0, 127 }, { 6, 7, 32, 96, 31 }, { 3, 2, 0, 0, -1 }, { 1, 9, 128, 16, 111 },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        service.writeBeatFXLanes(5, {}, rows, "Setup", true);
        service.getBeat(5).setProperty("StartBeatKey", c.startBar, nullptr);
        service.getBeat(5).setProperty("EndBeatKey", c.endBar, nullptr);
        juce::ValueTree rack("FXRack");
        rack.setProperty("RowFx0", 7, nullptr);
        rack.setProperty("RowOn2", false, nullptr);
        service.getProjectState().appendChild(rack, nullptr);

        BeatFXBlock block;
        service.getBeatFXBlock(block, 5);

        EXPECT_EQ(block.length, c.length) << c.startBar << ".." << c.endBar;
        for (int i = 0; i < kNumSteps; ++i)
        {
            // The index into the pad's row is formed only inside the pad, which keeps it at 127 or
            // below.
            const auto expected = i <= c.lastInPad ? rows[1][(size_t) (c.firstPadStep + i)] : 0;
            ASSERT_EQ(block.steps[1][(size_t) i], expected) << c.startBar << ".." << c.endBar << " step " << i;
        }
        EXPECT_EQ(block.steps[0], FXRow {});
        EXPECT_EQ(block.rack.rowEffect[0], 7);
        EXPECT_FALSE(block.rack.rowOn[2]);

        FXRackSettings rackRead;
        service.readFXRack(rackRead);
        EXPECT_EQ(block.rack, rackRead);
    }
}

TEST(ProjectStateFXLanes, RackReadsValidatedValuesAndItsChangesReachEveryPad)
{
    ProjectStateService service(nullptr);
    FXRackSettings rack;
    service.readFXRack(rack);
    // A project without an FXRack node gives the default settings.
    EXPECT_EQ(rack, FXRackSettings {});

    RecordingProjectListener recorder(service);
    juce::ValueTree stored("FXRack");
    service.getProjectState().appendChild(stored, nullptr);
    // Gives all four rows the same effect, which the reader has to sort out.
    for (int r = 0; r < kNumFXRows; ++r)
        stored.setProperty("RowFx" + juce::String(r), 2, nullptr);
    stored.setProperty("Muted", true, nullptr);

    service.readFXRack(rack);
    // Row 0 keeps effect 2. The later rows find it taken and get the free numbers 0, 1 and 3 in
    // turn, so no effect appears twice.
    EXPECT_EQ(rack.rowEffect, (std::array<int32_t, 4> { 2, 0, 1, 3 }));
    EXPECT_TRUE(rack.muted);
    // Four row effects and the mute make five changes. The rack has no pad of its own, so the
    // number passed is -1.
    EXPECT_EQ(recorder.count("onDidChangeBeatFX(-1)"), 5);
}

TEST(ProjectStateFXLanes, HeldRowsFollowTheBitsOfTheMask)
{
    struct Case
    {
        juce::var mask;
        std::array<bool, 4> held;
    };
    // Bit r stands for row r: 5 is 1 + 4 and so holds rows 0 and 2. The 16 sets a bit above the
    // four rows and holds none.
    const Case cases[] = {
        { juce::var(), { false, false, false, false } },
        { 0, { false, false, false, false } },
        { 5, { true, false, true, false } },
        { 15, { true, true, true, true } },
        { "8", { false, false, false, true } }, // a loaded project holds text
        { 16, { false, false, false, false } },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        // A void mask leaves the property out, to show that an absent mask reads like 0.
        if (! c.mask.isVoid())
            service.getProjectState().setProperty("HeldFXRows", c.mask, nullptr);
        EXPECT_EQ(service.getHeldFXRows(), c.held) << c.mask.toString();
    }
}
} // namespace quillon
