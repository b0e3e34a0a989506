/*
 * Feeds single text lines to the two library readers and compares the records that come back. A
 * broken head rejects the line, while a broken hit is skipped and the rest is still read. Pattern
 * lines are normalised: hits are wrapped into the bars, moved when late, merged and sorted.
 * Percussion lines keep their hits as written and only filter and clamp them. The two kinds also
 * order the numbers of a hit differently.
 */
#include <gtest/gtest.h>

#include "generator/LibraryLineReader.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
// One ratchet means a plain hit, so expected hits name a count only when it is above 1.
LibraryEvent hit(int track, int step, int offset, int velocity, int ratchets = 1)
{
    return { track, step, offset, velocity, ratchets };
}

// A line starts with genre, dense, tension, group and number of bars, followed by hits as
// track.step.offset.velocity. Steps run over all the bars and wrap at their end, so step 20 of two
// bars is step 4 of the second. Offsets above 20 push the hit to the next step with offset 0, and
// this happens before merging, so a pushed hit can join one already there.
TEST(LibraryLineReader, PatternHitsAreReadPlacedAndMerged)
{
    struct Case
    {
        const char* name;
        const char* line;
        std::vector<LibraryBar> bars;
    };
    // Merging adds up ratchets to at most 4, keeps the loudest velocity and sets the offset to 0
    // even when the merged offsets were equal. Five hits of 50, 60, 70, 40 and 30 give one hit of
    // 70 with four ratchets.
    const Case cases[] = {
        { "plain hit keeps its offset", "0 0 0 0 1 2.4.5.50", { { hit(2, 4, 5, 50) } } },
        { "repeat merges into a ratchet", "0 1 0 0 1 0.0.0.100 0.0.0.90", { { hit(0, 0, 0, 100, 2) } } },
        { "merge takes the louder velocity and drops the offset",
          "0 0 0 0 1 2.4.5.50 2.4.7.60",
          { { hit(2, 4, 0, 60, 2) } } },
        { "merges stop at four ratchets",
          "0 0 0 0 1 2.4.5.50 2.4.5.60 2.4.5.70 2.4.5.40 2.4.5.30",
          { { hit(2, 4, 0, 70, 4) } } },
        { "offset 20 stays", "0 0 0 0 1 2.3.20.80", { { hit(2, 3, 20, 80) } } },
        { "late offset moves to the next step", "0 0 0 0 1 2.3.25.80", { { hit(2, 4, 0, 80) } } },
        { "offset 21 is already late", "0 0 0 0 1 2.3.21.80", { { hit(2, 4, 0, 80) } } },
        { "late offset on the last step wraps", "0 0 0 0 1 2.15.25.80", { { hit(2, 0, 0, 80) } } },
        { "negative offset becomes 0", "0 0 0 0 1 2.3.-5.80", { { hit(2, 3, 0, 80) } } },
        { "step 128 of one bar lands on step 0", "0 0 0 0 1 0.128.0.100", { { hit(0, 0, 0, 100) } } },
        { "step 20 of two bars lands in the second bar", "0 0 0 0 2 0.20.0.100", { {}, { hit(0, 4, 0, 100) } } },
        { "late step 63 of four bars wraps to the first",
          "0 0 0 0 4 0.63.30.100",
          { { hit(0, 0, 0, 100) }, {}, {}, {} } },
        { "wrapped step merges with an existing hit", "0 0 0 0 1 0.16.0.50 0.0.0.70", { { hit(0, 0, 0, 70, 2) } } },
        { "late hit merges with the next step", "0 0 0 0 1 0.1.0.50 0.0.30.60", { { hit(0, 1, 0, 60, 2) } } },
        { "velocities are clamped",
          "0 0 0 0 1 0.0.0.0 1.1.0.1 2.2.0.2 3.3.0.300 4.4.0.-7 5.5.0.127",
          { { hit(0, 0, 0, 1), hit(1, 1, 0, 1), hit(2, 2, 0, 2), hit(3, 3, 0, 127), hit(4, 4, 0, 1),
              hit(5, 5, 0, 127) } } },
        { "bad hits are skipped",
          "0 0 0 0 1 12.0.0.100 x.1.2.3 -1.0.0.100 0.-1.0.100 1.2.3 1..2.3.4 .1.2.3.4 1.2.3. 3.4.0.99",
          { { hit(3, 4, 0, 99) } } },
        { "text after the fourth number is ignored",
          "0 0 0 0 1 3.4.0.99junk 5.6.7.8.9\r",
          { { hit(3, 4, 0, 99), hit(5, 6, 7, 8) } } },
        { "bars are sorted by step, then track",
          "0 0 0 0 1 3.8.0.90 0.8.0.100 1.2.0.80",
          { { hit(1, 2, 0, 80), hit(0, 8, 0, 100), hit(3, 8, 0, 90) } } },
        { "blanks of any kind separate, leading blanks included",
          " \t0\t0 0 0 1 \t 0.0.0.100\v1.1.0.90\r",
          { { hit(0, 0, 0, 100), hit(1, 1, 0, 90) } } },
        { "absurd numbers saturate instead of wrapping",
          "0 0 0 0 1 0.99999999999999.0.99999999999",
          { { hit(0, 15, 0, 127) } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto record = readPatternLine(c.line);
        // Reading an empty optional would be undefined, so the test must stop here and not just
        // record a failure. This also ends the remaining cases.
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->bars, c.bars);
    }
}

// Track 12 is out of range, so its hit is dropped and must not show up in the track set either.
// Step 18 of two bars becomes step 2 of the second bar and sorts before step 4, although track 6
// is the lower track.
TEST(LibraryLineReader, PatternHeadAndTrackSetAreKept)
{
    const auto record = readPatternLine("3 1 0 2 2 6.0.0.70 8.18.3.90 6.20.0.50 12.0.0.100");
    ASSERT_TRUE(record.has_value());

    EXPECT_EQ(record->genre, 3);
    EXPECT_EQ(record->dense, 1);
    EXPECT_EQ(record->tension, 0);
    EXPECT_EQ(record->group, 2);
    EXPECT_EQ(record->tracks, (std::set<int> { 6, 8 }));
    EXPECT_EQ(record->bars, (std::vector<LibraryBar> { { hit(6, 0, 0, 70) }, { hit(8, 2, 3, 90), hit(6, 4, 0, 50) } }));
}

// The head needs five whole numbers in range, with 1, 2 or 4 bars, genre up to 5 and group up to
// 3. A pattern must also keep at least one good hit, so a correct head with nothing usable after
// it is rejected.
TEST(LibraryLineReader, BadPatternLinesAreSkippedWhole)
{
    struct Case
    {
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        { "three bars", "0 0 0 0 3 0.0.0.100" },
        { "no bars", "0 0 0 0 0 0.0.0.100" },
        { "eight bars", "0 0 0 0 8 0.0.0.100" },
        { "genre 6", "6 0 0 0 1 0.0.0.100" },
        { "negative genre", "-1 0 0 0 1 0.0.0.100" },
        { "group 4", "0 0 0 4 1 0.0.0.100" },
        { "negative group", "0 0 0 -1 1 0.0.0.100" },
        { "dense 2", "0 2 0 0 1 0.0.0.100" },
        { "tension -1", "0 0 -1 0 1 0.0.0.100" },
        { "head too short", "0 0 0 0" },
        { "head only", "0 0 0 0 1" },
        { "only bad hits", "0 0 0 0 1 12.0.0.100 x.1.2.3" },
        { "word in the head", "a 0 0 0 1 0.0.0.100" },
        { "junk after a head number", "0 0 0 0 1x 0.0.0.100" },
        { "hit in place of the head", "0.0 0 0 0 1 0.0.0.100" },
        { "empty", "" },
        { "blanks only", " \t\r" },
    };

    for (const auto& c : cases)
        EXPECT_FALSE(readPatternLine(c.line).has_value()) << c.name;
}

// Velocities of a track are gathered over the bars and sorted, and the upper middle one is taken:
// 60 and 100 give 100. Tracks without hits have 0, which no real hit can have because velocities
// are clamped to at least 1.
TEST(LibraryLineReader, MedianVelocityPerTrackOverAllBars)
{
    struct Case
    {
        const char* name;
        const char* line;
        std::array<int, kNumTracks> medians;
    };
    const Case cases[] = {
        { "two values give the upper", "0 0 0 0 2 2.0.0.60 2.16.0.100", { 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "three values give the middle",
          "0 0 0 0 4 2.0.0.100 2.16.0.60 2.32.0.80",
          { 0, 0, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "one value", "0 0 0 0 1 11.3.0.77", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 77 } },
        { "a merged hit counts once, with its louder velocity",
          "0 0 0 0 1 0.0.0.20 0.0.0.90 0.4.0.30 0.8.0.40",
          { 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "tracks apart",
          "0 0 0 0 2 0.0.0.10 4.0.0.50 0.16.0.30 4.2.0.70 4.20.0.60",
          { 30, 0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto record = readPatternLine(c.line);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->medianVelocity, c.medians);
    }
}

// The head holds a category, two masks and then the number of bars for a loop or the starting step
// for a fill. Hits are track.step.velocity.ratchets, without an offset. Category 0 accepts track
// 1, category 1 tracks 6 to 8 and category 2 track 11, and hits on other tracks are dropped.
TEST(LibraryLineReader, PercussionLinesKeepTheirHitsInLineOrder)
{
    struct Case
    {
        const char* name;
        const char* afterTag;
        bool isLoop;
        PercussionRecord expected;
    };
    // A step outside the loop is skipped here, not wrapped as in pattern lines: step 20 is kept
    // with two bars and lost with one. A fill is limited to steps 0 to 15. Records without hits
    // are still valid, unlike patterns.
    const Case cases[] = {
        { "two-bar loop", "0 1 7 2 1.20.100.1", true, { 0, 1, 7, 2, { hit(1, 20, 0, 100) } } },
        { "step beyond a one-bar loop is skipped", "0 1 7 1 1.20.100.1", true, { 0, 1, 7, 1, {} } },
        { "RIM line takes RIM only",
          "0 1 7 1 6.2.100.1 1.3.90.2 11.4.90.1",
          true,
          { 0, 1, 7, 1, { hit(1, 3, 0, 90, 2) } } },
        { "tom line takes the three toms",
          "1 4 2 1 6.0.90.1 7.1.91.1 8.2.92.1 1.3.93.1 11.4.94.1",
          true,
          { 1, 4, 2, 1, { hit(6, 0, 0, 90), hit(7, 1, 0, 91), hit(8, 2, 0, 92) } } },
        { "CABASA line takes CABASA only",
          "2 32 4 1 11.0.90.1 8.1.90.1",
          true,
          { 2, 32, 4, 1, { hit(11, 0, 0, 90) } } },
        { "fill without hits", "2 63 7 12", false, { 2, 63, 7, 12, {} } },
        { "fill steps stay within one bar",
          "0 1 1 0 1.15.80.1 1.16.80.1 1.-1.80.1",
          false,
          { 0, 1, 1, 0, { hit(1, 15, 0, 80) } } },
        { "velocity and ratchets are clamped",
          "0 1 1 1 1.0.0.0 1.1.1.1 1.2.300.9 1.3.2.2 1.4.-4.-4 1.5.127.4",
          true,
          { 0,
            1,
            1,
            1,
            { hit(1, 0, 0, 1), hit(1, 1, 0, 1), hit(1, 2, 0, 127, 4), hit(1, 3, 0, 2, 2), hit(1, 4, 0, 1),
              hit(1, 5, 0, 127, 4) } } },
        { "equal steps are neither merged nor sorted",
          "0 1 1 1 1.5.80.1 1.2.90.1 1.5.70.1",
          true,
          { 0, 1, 1, 1, { hit(1, 5, 0, 80), hit(1, 2, 0, 90), hit(1, 5, 0, 70) } } },
        { "bad hits are skipped",
          "0 1 1 1 1.2.3 a.1.2.3 1.x.2.3 1.3.90.2junk",
          true,
          { 0, 1, 1, 1, { hit(1, 3, 0, 90, 2) } } },
        { "blank after the tag", " 0 1 7 1 1.0.90.1", true, { 0, 1, 7, 1, { hit(1, 0, 0, 90) } } },
        { "masks saturate at all bits",
          "1 4294967295 99999999999 1 6.0.90.1",
          true,
          { 1, 4294967295u, 4294967295u, 1, { hit(6, 0, 0, 90) } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto record = readPercussionLine(c.afterTag, c.isLoop);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(*record, c.expected);
    }
}

// The fourth number is judged by the kind of line: a loop needs 1 or 2 bars, while a fill may
// start on steps 0 to 15. A negative mask rejects the line instead of turning into a large
// unsigned value, although masks that are too large are accepted and saturate.
TEST(LibraryLineReader, BadPercussionHeadsAreSkippedWhole)
{
    struct Case
    {
        const char* name;
        const char* afterTag;
        bool isLoop;
    };
    const Case cases[] = {
        { "category 3", "3 1 7 1 11.0.90.1", true },
        { "negative category", "-1 1 7 1 1.0.90.1", true },
        { "loop of no bars", "0 1 7 0 1.0.90.1", true },
        { "loop of three bars", "0 1 7 3 1.0.90.1", true },
        { "fill starting at 16", "0 1 7 16 1.0.90.1", false },
        { "fill starting before the bar", "0 1 7 -1 1.0.90.1", false },
        { "negative mask", "0 -1 7 1 1.0.90.1", true },
        { "head too short", "0 1 7", true },
        { "word in the head", "x 1 7 1 1.0.90.1", true },
        { "junk after a head number", "0 1 7 1x 1.0.90.1", false },
        { "nothing after the tag", "", false },
    };

    for (const auto& c : cases)
        EXPECT_FALSE(readPercussionLine(c.afterTag, c.isLoop).has_value()) << c.name;
}
} // namespace
} // namespace quillon
