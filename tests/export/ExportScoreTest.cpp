/*
 * Checks the score text that buildExportScore makes from note events, parameter locks, choke
 * groups, swing and effect steps. The fixture holds a small valid input, each test changes a few
 * of its values, and the text is built anew on every query. Times are in beats, with four steps to
 * a beat, and the notes of track t go to instrument t + 2. Comparisons are on exact text, so
 * spacing, field order and the six decimals count as well as the values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "export/ExportScore.h"
#include "model/LockParameters.h"
#include "support/EventBuilders.h"

namespace quillon::test
{
namespace
{
// Two bars at 120 BPM of one kick whose 22,050-frame sample plays whole from table 1.
struct ScoreFixture : testing::Test
{
    BeatTracks events;
    BeatFXBlock fx {};
    std::unique_ptr<locks::HeapLane> lanes = std::make_unique<locks::HeapLane>();
    // Points into events and lanes, so a test can edit those after construction and the next build
    // sees it. The effect block is left out until a test sets in.fx.
    ExportScoreInput in;

    ScoreFixture()
    {
        in.quarterNotes = 8;
        in.tempo = 120.0;
        in.events = &events;
        in.tracks = { 0 };
        in.locks = &lanes->cells;
        in.swing.amount = 0.0;
        // Every table of every track gets 22,050 frames: 0.5 s at 44.1 kHz, which is one beat at
        // 120 BPM.
        for (auto& track : in.tableFrames)
            track.fill(22050);
    }

    std::string text()
    {
        std::string all;
        for (const auto& s : buildExportScore(in))
            all += s;
        return all;
    }

    // Builds the score again and splits each returned piece, which may hold several lines. Pieces
    // have to end in a newline, because the search resumes one past the newline it found.
    std::vector<std::string> linesStartingWith(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const auto& s : buildExportScore(in))
        {
            size_t from = 0;
            while (from < s.size())
            {
                const auto end = s.find('\n', from);
                const auto line = s.substr(from, end - from);
                if (line.rfind(prefix, 0) == 0)
                    out.push_back(line);
                from = end + 1;
            }
        }
        return out;
    }
};
} // namespace

TEST_F(ScoreFixture, AKickOnTheFirstStepIsCutThenPlayedForItsSampleLength)
{
    // The cut (i1) has to come before the note at the same beat, and its last field, 2, names the
    // instrument to cut. The lines with 8.000000 span the whole range of 8 quarter notes.
    events[0] = { hit(0, 127) };
    EXPECT_EQ(text(), "t 0 120.000000\n"
                      "i99  0.0 8.000000\n"
                      "i100 0.0 8.000000\n"
                      "i20  0.0 8.000000\n"
                      "i1 0.000000 0.01 2.000000\n"
                      "i2.000000 0.000000 1.000000 1.000000 1.000000\n"
                      "i201 0.0 8.000000\ni202 0.0 8.000000\ni203 0.0 8.000000\n"
                      "i211 0.0 8.000000\ni212 0.0 8.000000\ni213 0.0 8.000000\ni214 0.0 8.000000\n"
                      "i221 0.0 8.000000\ni222 0.0 8.000000\ni223 0.0 8.000000\ni224 0.0 8.000000\n"
                      "i225 0.0 8.000000\n"
                      "i230 0.0 8.000000\n");
}

TEST_F(ScoreFixture, ARegionGivesTheExtendedFieldsAndItsOwnLength)
{
    // Region bounds are fractions of the table's frames: 0.25 and 0.75 of 40,000 give the 10000
    // and 30000 in the expected line.
    in.tableFrames[0][0] = 40000;
    in.regions[0].start = 0.25f;
    in.regions[0].end = 0.75f;
    events[0] = { hit(0, 127) };
    const auto notes = linesStartingWith("i2.");
    ASSERT_EQ(notes.size(), 1u);
    // 20,000 frames at 44.1 kHz is 0.453515 s, 0.907029 beats at 120 BPM.
    EXPECT_EQ(notes[0], "i2.000000 0.000000 0.907029 1.000000 1.000000 10000 30000 0 0 0.000000");
}

TEST_F(ScoreFixture, ANoteLongerThanTheRangeEndsAtTheRangeEnd)
{
    // Ten seconds would be 20 beats, but only 0.5 beat is left after the start at 7.5.
    in.tableFrames[0][0] = 44100 * 10;
    events[0] = { hit(30, 127) }; // beat 7.5 of 8
    const auto notes = linesStartingWith("i2.");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "i2.000000 7.500000 0.500000 1.000000 1.000000");
}

TEST_F(ScoreFixture, SwingMovesOddStepsOnlyOnSwingingTracks)
{
    // The swung note lands at 0.25 + 0.125 = 0.375 and not at 0.4375, so swing replaces the hit's
    // own offset instead of adding to it.
    in.swing.amount = 1.0;
    in.tracks = { 0, 1 };
    in.swing.on[1] = false;
    events[0] = { hit(1, 127, 6) };
    events[1] = { hit(1, 127, 6) };
    // Swing 1 delays an odd step by half a step (1/8 beat); the track without swing keeps its
    // own offset of 6 / 24 of a step (1/16 beat).
    EXPECT_EQ(linesStartingWith("i2.")[0].substr(0, 19), "i2.000000 0.375000 ");
    EXPECT_EQ(linesStartingWith("i3.")[0].substr(0, 19), "i3.000000 0.312500 ");
}

TEST_F(ScoreFixture, LockFieldsWriteZeroForUnlockedAndEqNeverLocks)
{
    events[0] = { hit(0, 127) };
    // Cells are indexed by track, parameter and step. A locked value is written with 2 added,
    // which keeps a lock to 0 (written 2.000000) distinct from no lock (0.000000).
    lanes->cells[0][locks::kLockPitch][0] = 128; // 0 semitones: written as 2.000000
    lanes->cells[0][locks::kLockDrive][0] = 200; // never a lock in the score
    lanes->cells[0][locks::kLockLow][0] = 200;
    lanes->cells[0][locks::kLockVolume][0] = 1; // -24 dB: the silence value -1.9 + 2
    lanes->cells[0][locks::kLockSend2][0] = 255; // 1 + 2
    const auto notes = linesStartingWith("i2.");
    ASSERT_EQ(notes.size(), 1u);
    // A lock alone brings in the longer form: the five region fields are written as zeros although
    // no region is set, then fifteen lock fields follow.
    EXPECT_EQ(notes[0], "i2.000000 0.000000 1.000000 1.000000 1.000000 0 0 0 0 0.000000"
                        " 2.000000 0.000000 0.000000 0.000000 0.000000 0.100000 0.000000 0.000000"
                        " 0.000000 0.000000 0.000000 0.000000 0.000000 3.000000 0.000000");
}

TEST_F(ScoreFixture, ChokedTracksAreCutWithEveryHit)
{
    in.chokeGroups[0] = 1;
    in.chokeGroups[4] = 1;
    in.chokeGroups[5] = 1;
    in.chokeGroups[7] = 2;
    events[0] = { hit(4, 127) };
    // Tracks 4 and 5 share group 1 with the kick, so instruments 6 and 7 are cut along with 2,
    // even though only track 0 is rendered; track 7 is in group 2 and stays. The space in the
    // prefix keeps i100 out of the match.
    EXPECT_EQ(linesStartingWith("i1 "),
              (std::vector<std::string> { "i1 1.000000 0.01 2.000000", "i1 1.000000 0.01 6.000000",
                                          "i1 1.000000 0.01 7.000000" }));
}

TEST_F(ScoreFixture, AHeldFxValueGivesOneStatementPerStepWithItsRemainingRun)
{
    // Steps 4 to 7 hold the value, so the run starts at beat 1 and its first statement at 1 -
    // 0.015964 = 0.984036. The field after the duration counts the steps left, 4 down to 1; the
    // next is 0 on the run's first step and 1 afterwards.
    fx.length = 32;
    fx.steps[0].fill(0);
    for (int s = 4; s < 8; ++s)
        fx.steps[0][(size_t) s] = 2;
    in.fx = &fx;
    events[0] = { hit(0) };
    const auto lines = linesStartingWith("i205 ");
    ASSERT_EQ(lines.size(), 4u);
    // At 120 BPM the lead is 0.015964 beats; the Repeat row's preset 2 follows the run fields.
    EXPECT_EQ(lines[0], "i205 0.984036 0.250000 4 0 2 1.333333 0.000000 0.000000 1.000000 0.000000 0.007982");
    EXPECT_EQ(lines[1].substr(0, 30), "i205 1.234036 0.250000 3 1 2 1");
    EXPECT_EQ(lines[2].substr(0, 30), "i205 1.484036 0.250000 2 1 2 1");
    EXPECT_EQ(lines[3].substr(0, 30), "i205 1.734036 0.250000 1 1 2 1");

    in.fx = nullptr; // a stem
    EXPECT_TRUE(linesStartingWith("i205 ").empty());
    // The block is attached again so that muting alone accounts for the missing lines.
    in.fx = &fx;
    fx.rack.muted = true;
    EXPECT_TRUE(linesStartingWith("i205 ").empty());
}

TEST_F(ScoreFixture, TracksNotRenderedHaveNoNotesAndEmptyTablesNoLength)
{
    // Track 3 has a hit but is not in in.tracks, so instrument 5 gets no note. The kick's empty
    // table still yields a note, with duration 0.
    events[0] = { hit(0) };
    events[3] = { hit(0) };
    in.tableFrames[0][0] = 0;
    EXPECT_TRUE(linesStartingWith("i5.").empty());
    const auto notes = linesStartingWith("i2.");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].substr(0, 28), "i2.000000 0.000000 0.000000 ");
}
} // namespace quillon::test
