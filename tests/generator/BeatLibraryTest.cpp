/*
 * Feeds small, random and very large texts to BeatLibrary::parse and checks what the library holds
 * afterwards. parsed builds a new library for each text, so nothing carries over between cases;
 * only the test of repeated parsing reuses one object. expectWellFormed checks the rules that must
 * hold for whatever text was read, while the tests themselves compare patterns, loops, fills,
 * candidate lists and variations with exact values. The random texts come from generators with
 * fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "generator/BeatLibrary.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
BeatLibrary parsed(std::string_view text)
{
    BeatLibrary library;
    library.parse(text);
    return library;
}

// Reduces the patterns to their genres in stored order. The test texts give neighbouring lines
// different genres, so a lost, doubled or reordered line shows up in the comparison.
std::vector<int> genresOf(const std::vector<PatternRecord>& patterns)
{
    std::vector<int> genres;
    for (const auto& p : patterns)
        genres.push_back(p.genre);
    return genres;
}

std::vector<int> categoriesOf(const std::vector<PercussionRecord>& records)
{
    std::vector<int> categories;
    for (const auto& r : records)
        categories.push_back(r.category);
    return categories;
}

// Everything a reader of the library relies on, whatever text it came from.
void expectWellFormed(const BeatLibrary& library)
{
    // Collects the pattern numbers from all candidate lists, so that the check after the loop can
    // tell whether each pattern landed in exactly one of them.
    std::vector<int> indexed;

    for (int list = 0; list < kNumCandidateLists; ++list)
        for (auto j : library.candidateIndex[(size_t) list])
        {
            // The range has to be asserted before the subscript below. A failed ASSERT leaves only
            // this function; the calling test carries on.
            ASSERT_GE(j, 0);
            ASSERT_LT(j, (int) library.patterns.size());
            const auto& p = library.patterns[(size_t) j];
            EXPECT_EQ(list, candidateListIndex(p.genre, p.dense, p.tension, p.group));
            indexed.push_back(j);
        }

    // Once sorted, the numbers must read 0, 1, 2 and so on, which rules out duplicates and gaps.
    // The loop alone would accept a missing tail: with three patterns and only 0 and 1 indexed it
    // passes, and the size check after it fails.
    std::sort(indexed.begin(), indexed.end());
    for (size_t j = 0; j < indexed.size(); ++j)
        ASSERT_EQ(indexed[j], (int) j) << "every pattern is indexed exactly once";
    EXPECT_EQ(indexed.size(), library.patterns.size());

    for (const auto& p : library.patterns)
    {
        ASSERT_TRUE(p.genre >= 0 && p.genre < 6 && p.group >= 0 && p.group < 4);
        ASSERT_TRUE((p.dense == 0 || p.dense == 1) && (p.tension == 0 || p.tension == 1));
        ASSERT_TRUE(p.bars.size() == 1 || p.bars.size() == 2 || p.bars.size() == 4);
        ASSERT_FALSE(p.tracks.empty());

        // Gathers the tracks that really occur in the bars, to hold the stored track set and the
        // median velocities against them.
        std::set<int> tracks;
        for (const auto& bar : p.bars)
        {
            EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end(), libraryEventOrder));
            for (const auto& e : bar)
            {
                EXPECT_TRUE(e.track >= 0 && e.track < 12 && e.step >= 0 && e.step < 16);
                EXPECT_TRUE(e.offset >= 0 && e.offset <= 20);
                EXPECT_TRUE(e.velocity >= 1 && e.velocity <= 127);
                EXPECT_TRUE(e.ratchets >= 1 && e.ratchets <= 4);
                tracks.insert(e.track);
            }
        }
        EXPECT_EQ(tracks, p.tracks);
        // Velocities start at 1, so the median of a track that occurs is above zero. Zero can
        // therefore stand for a track the pattern does not use.
        for (int t = 0; t < 12; ++t)
            EXPECT_EQ(p.medianVelocity[(size_t) t] > 0, tracks.count(t) > 0);
    }

    for (const auto* records : { &library.loops, &library.fills })
        for (const auto& r : *records)
        {
            const auto& allowed = percussionTracksForCategory(r.category);
            // barsOrStart means a bar count for loops and a start step for fills. A two-bar loop
            // may use steps 0 to 31, while a fill stays within the 16 steps of one bar.
            const auto steps = records == &library.loops ? 16 * r.barsOrStart : 16;
            // A fill may be empty, but a loop must have at least one event.
            EXPECT_TRUE(records == &library.fills || ! r.events.empty());
            for (const auto& e : r.events)
            {
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), e.track), allowed.end());
                EXPECT_TRUE(e.step >= 0 && e.step < steps);
                // Percussion hits are written as track, step, velocity and ratchets, with no field
                // for an offset, so theirs stays 0.
                EXPECT_EQ(e.offset, 0);
                EXPECT_TRUE(e.velocity >= 1 && e.velocity <= 127);
                EXPECT_TRUE(e.ratchets >= 1 && e.ratchets <= 4);
            }
        }

    for (const auto& list : library.variations)
        for (const auto& v : list)
        {
            // A variation has to add or remove something, and at least one pattern must have shown
            // it.
            EXPECT_FALSE(v.added.empty() && v.removed.empty());
            EXPECT_GE(v.count, 1);
        }
}

TEST(BeatLibrary, LinesAreClassifiedByTheirFirstCharacter)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<int> patternGenres;
        std::vector<int> loopCategories;
        std::vector<int> fillCategories;
    };
    // Each row gives a text and the genres and categories expected from it, in line order. In the
    // row about an unusable hit, step 20 lies outside a one-bar loop, so the loop goes, while the
    // same step is fine in the two-bar loop of the row above. The NUL row passes the length 41 (19
    // + 1 + 1 + 1 + 19 characters), because a string built from the bare literal would end at the
    // NUL.
    const Case cases[] = {
        { "empty text", "", {}, {}, {} },
        { "newlines only", "\n\n\n", {}, {}, {} },
        { "comment", "# 0 0 0 0 1 0.0.0.100\n", {}, {}, {} },
        { "last line without newline", "1 0 0 0 1 0.0.0.100\n2 0 0 0 1 0.0.0.100", { 1, 2 }, {}, {} },
        { "CRLF line ends", "1 0 0 0 1 0.0.0.100\r\n2 0 0 0 1 0.0.0.100\r\n", { 1, 2 }, {}, {} },
        { "leading blank makes a pattern line", " 3 0 0 0 1 0.0.0.100\n\t4 0 0 0 1 0.0.0.100", { 3, 4 }, {}, {} },
        { "loop and fill tags", "P0 1 7 2 1.20.100.1\nF2 63 7 12\nP1 1 1 1 6.0.90.1", {}, { 0, 1 }, { 2 } },
        { "loop without a usable hit is dropped, fill is kept",
          "P0 1 7 1 1.20.100.1\nF0 1 7 3 6.0.90.1",
          {},
          {},
          { 0 } },
        { "lower-case tags are pattern lines", "p0 1 7 2 1.20.100.1\nf2 63 7 12", {}, {}, {} },
        { "blank before a tag makes a pattern line", " P0 1 7 2 1.20.100.1", {}, {}, {} },
        { "bad lines do not stop the reading",
          "5 0 0 0 3 0.0.0.100\nnonsense\n0 0 0 0 1 0.0.0.100\nP9 1 1 1 1.0.1.1\nF0 1 1 0 1.0.90.1",
          { 0 },
          {},
          { 0 } },
        { "line order is kept per kind",
          "2 0 0 0 1 0.0.0.100\nF1 1 1 0\nP2 1 1 1 11.0.90.1\n0 0 0 0 1 0.0.0.100\nF0 1 1 0\nP0 1 1 1 1.0.90.1\n"
          "5 0 0 0 1 0.0.0.100",
          { 2, 0, 5 },
          { 2, 0 },
          { 1, 0 } },
        { "a NUL byte is just another character",
          std::string("1 0 0 0 1 0.0.0.100\n\0\n2 0 0 0 1 0.0.0.100", 41),
          { 1, 2 },
          {},
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto library = parsed(c.text);
        EXPECT_EQ(genresOf(library.patterns), c.patternGenres);
        EXPECT_EQ(categoriesOf(library.loops), c.loopCategories);
        EXPECT_EQ(categoriesOf(library.fills), c.fillCategories);
        expectWellFormed(library);
    }
}

TEST(BeatLibrary, CandidateIndexListsPatternsByGenreLevelsAndGroup)
{
    // The list number is genre * 16 + dense * 8 + tension * 4 + group. Pattern 1 gives 5 * 16 + 8
    // + 4 + 3 = 95, and pattern 2 gives 2 * 16 + 8 + 0 + 1 = 41.
    const auto library = parsed("0 0 0 0 1 0.0.0.100\n" // 0 -> list 0
                                "5 1 1 3 1 9.0.0.100\n" // 1 -> list 95
                                "2 1 0 1 1 4.0.0.100\n" // 2 -> list 41
                                "0 0 0 0 2 0.0.0.100\n" // 3 -> list 0
                                "0 0 1 0 1 0.0.0.100\n" // 4 -> list 4
                                "0 0 0 1 1 4.0.0.100\n" // 5 -> list 1
                                "5 1 1 3 4 9.0.0.100\n"); // 6 -> list 95

    struct Case
    {
        int list;
        std::vector<int> patterns;
    };
    const Case cases[] = { { 0, { 0, 3 } }, { 1, { 5 } }, { 4, { 4 } }, { 41, { 2 } }, { 95, { 1, 6 } } };

    // Walks through all lists, not just those named above, so a pattern that also strays into
    // another list is caught; lists without a case must be empty.
    for (int list = 0; list < kNumCandidateLists; ++list)
    {
        std::vector<int> expected;
        for (const auto& c : cases)
            if (c.list == list)
                expected = c.patterns;
        EXPECT_EQ(library.candidateIndex[(size_t) list], expected) << "list " << list;
    }

    EXPECT_EQ(library.candidates(5, 1, 1, 3), (std::vector<int> { 1, 6 }));
    EXPECT_EQ(library.candidates(2, 1, 0, 1), (std::vector<int> { 2 }));

    struct OutOfRange
    {
        int genre, dense, tension, group;
    };
    // Each coordinate needs its own range check, since a wrong one can still add up to a valid
    // list number. Group 4 with zeros elsewhere gives 4, the list that holds pattern 4, yet the
    // answer must be empty.
    const OutOfRange outside[] = { { 6, 0, 0, 0 }, { -1, 0, 0, 0 }, { 0, 2, 0, 0 }, { 0, 0, -1, 0 }, { 0, 0, 0, 4 } };
    for (const auto& o : outside)
        EXPECT_TRUE(library.candidates(o.genre, o.dense, o.tension, o.group).empty());
}

TEST(BeatLibrary, VariationsAreGatheredPerGenreAndGroup)
{
    // Hit steps count through the whole pattern, so step 24 is step 8 of the second bar. That hit
    // is the only difference between the two bars in the first three lines. In the last line only
    // track 10 moves, from step 0 to step 4.
    const auto library = parsed("0 0 1 0 2 0.0.0.100 0.16.0.100 0.24.0.70\n"
                                "0 1 0 0 2 0.0.0.110 0.16.0.110 0.24.0.90\n"
                                "0 1 0 1 2 0.0.0.110 0.16.0.110 0.24.0.90\n"
                                "4 0 0 3 2 9.0.0.50 10.0.0.100 9.16.0.50 10.20.0.100\n");

    // The first two lines show the same added hit at different velocities and are merged with a
    // count of 2. Velocity 70 and the levels 0 and 1 come from the line read first.
    const BarVariation inGroup0 { { { 0, 8, 0, 70, 1 } }, {}, true, 0, 1, 2 };
    const BarVariation inGroup1 { { { 0, 8, 0, 90, 1 } }, {}, true, 1, 0, 1 };

    EXPECT_EQ(library.variations[0], std::vector<BarVariation> { inGroup0 });
    EXPECT_EQ(library.variations[1], std::vector<BarVariation> { inGroup1 });
    EXPECT_EQ(library.variationsFor(0, 1), std::vector<BarVariation> { inGroup1 });
    EXPECT_TRUE(library.variationsFor(4, 3).empty()) << "crash-only differences give nothing";
    EXPECT_TRUE(library.variationsFor(6, 0).empty());
    EXPECT_TRUE(library.variationsFor(0, -1).empty());

    // The total proves that no other genre or group received a variation.
    size_t total = 0;
    for (const auto& list : library.variations)
        total += list.size();
    EXPECT_EQ(total, 2u);
}

TEST(BeatLibrary, ParsingAgainReplacesEverything)
{
    BeatLibrary library;
    // The second bar has its hit on step 4 instead of step 0, which yields the one variation that
    // the next parse must clear away.
    library.parse("0 0 0 0 2 0.0.0.100 0.20.0.90\nP0 1 7 1 1.0.100.1\nF2 63 7 12\n");
    ASSERT_EQ(library.patterns.size(), 1u);
    ASSERT_EQ(library.variations[0].size(), 1u);

    library.parse("3 1 1 2 1 6.0.0.100\n");

    EXPECT_EQ(genresOf(library.patterns), std::vector<int> { 3 });
    EXPECT_TRUE(library.loops.empty());
    EXPECT_TRUE(library.fills.empty());
    EXPECT_TRUE(library.candidateIndex[0].empty());
    // Pattern numbers start at 0 again; an index left over from the first text would point at the
    // wrong record.
    EXPECT_EQ(library.candidates(3, 1, 1, 2), std::vector<int> { 0 });
    for (const auto& list : library.variations)
        EXPECT_TRUE(list.empty());

    library.parse("");
    EXPECT_TRUE(library.patterns.empty());
    EXPECT_TRUE(library.candidates(3, 1, 1, 2).empty());
}

//==============================================================================
// Hostile and oversized texts: nothing crashes, only valid records are kept.

std::string randomBytes(std::mt19937& rng, size_t size, bool allowNewline)
{
    // The distribution draws int because the standard does not allow char as its type.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    bytes.reserve(size);
    // A rejected newline is drawn again, so the result always has exactly the requested size.
    while (bytes.size() < size)
    {
        const auto c = (char) byte(rng);
        if (allowNewline || c != '\n')
            bytes += c;
    }
    return bytes;
}

TEST(BeatLibrary, RandomBytesLeaveAWellFormedLibrary)
{
    std::mt19937 rng(20240611u);

    for (int round = 0; round < 8; ++round)
    {
        const auto library = parsed(randomBytes(rng, 256 * 1024, true));
        expectWellFormed(library);
    }
}

TEST(BeatLibrary, GarbageLinesBetweenValidLinesChangeNothing)
{
    const std::vector<std::string> validLines {
        "0 0 1 0 2 0.0.0.100 0.16.0.100 0.24.0.70 2.4.0.110",
        "P0 1 7 2 1.20.100.1 1.3.90.2",
        "5 1 1 1 4 4.0.0.90 4.18.0.80 5.34.3.70 4.50.0.60",
        "F1 63 7 12 6.12.90.1 7.14.80.2",
        "2 1 0 3 1 9.0.0.60 11.2.0.50 11.2.0.40",
    };

    std::string clean;
    std::string dirty;
    std::mt19937 rng(77u);
    std::uniform_int_distribution<size_t> length(0, 300);

    for (int copy = 0; copy < 40; ++copy)
        for (const auto& line : validLines)
        {
            clean += line + "\n";
            // The newline after the garbage lets the valid line start at its first column, where
            // its kind is decided. A length of 0 gives an empty line.
            dirty += randomBytes(rng, length(rng), false) + "\n" + line + "\n";
        }

    const auto expected = parsed(clean);
    const auto actual = parsed(dirty);

    // Three of the five valid lines are patterns, and 3 * 40 copies make 120. Without this check
    // two empty libraries would compare as equal.
    ASSERT_EQ(expected.patterns.size(), 120u);
    EXPECT_EQ(actual.patterns, expected.patterns);
    EXPECT_EQ(actual.loops, expected.loops);
    EXPECT_EQ(actual.fills, expected.fills);
    EXPECT_EQ(actual.candidateIndex, expected.candidateIndex);
    EXPECT_EQ(actual.variations, expected.variations);
}

TEST(BeatLibrary, VeryLongLinesAreReadWhole)
{
    constexpr int numHits = 200000;
    std::string patternLine = "1 1 1 2 4";
    std::string loopLine = "P1 3 5 2";
    // Tracks cycle by 3 and steps by 64, which share no factor, so all 192 pairs occur, each over
    // a thousand times. Velocities run from 1 to 127 and stay valid.
    for (int i = 0; i < numHits; ++i)
    {
        patternLine +=
            " " + std::to_string(6 + i % 3) + "." + std::to_string(i % 64) + ".0." + std::to_string(1 + i % 127);
        loopLine +=
            " " + std::to_string(6 + i % 3) + "." + std::to_string(i % 32) + "." + std::to_string(1 + i % 127) + ".1";
    }

    std::mt19937 rng(5u);
    const auto garbage = randomBytes(rng, 4 * 1024 * 1024, false);
    const auto comment = "#" + std::string(1024 * 1024, 'x');

    // The closing garbage has no newline, so the text also ends in a long unfinished line.
    const auto library = parsed(garbage + "\n" + comment + "\n" + patternLine + "\n" + loopLine + "\n" + garbage);
    expectWellFormed(library);

    ASSERT_EQ(library.patterns.size(), 1u);
    const auto& pattern = library.patterns.front();
    EXPECT_EQ(pattern.tracks, (std::set<int> { 6, 7, 8 }));
    for (const auto& bar : pattern.bars)
    {
        // Three toms on every step of the bar, each hit many times over: merged to four ratchets.
        ASSERT_EQ(bar.size(), 48u);
        for (const auto& e : bar)
        {
            EXPECT_EQ(e.ratchets, 4);
            EXPECT_EQ(e.offset, 0);
        }
    }

    ASSERT_EQ(library.loops.size(), 1u);
    // Loops keep repeated hits, unlike pattern bars, which merge them. The last event must match
    // the last hit written, here track 7, step 31 and velocity 102, so a line cut short would be
    // noticed.
    EXPECT_EQ(library.loops.front().events.size(), (size_t) numHits);
    EXPECT_EQ(library.loops.front().events.back(),
              (LibraryEvent { 6 + (numHits - 1) % 3, (numHits - 1) % 32, 0, 1 + (numHits - 1) % 127, 1 }));
}

TEST(BeatLibrary, HundredThousandLines)
{
    // Every kind of line in turn: a two-bar pattern for each genre, level and group, a loop, a fill,
    // a comment and a bad line.
    constexpr int numLines = 100000;
    std::string text;
    int patternLines = 0, loopLines = 0, fillLines = 0;
    // Counts per genre and group are kept here because they differ: 25000 patterns over 96 keys
    // leave 40 keys with one pattern more. Genre 0 gets 1044 per group, genre 3 only 1040.
    std::array<int, kNumVariationLists> patternsPerList {};

    for (int i = 0; i < numLines; ++i)
    {
        switch (i % 4)
        {
            case 0:
            {
                const auto key = (i / 4) % kNumCandidateLists;
                // Takes the list number apart again: key 95 gives genre 5, dense 1, tension 1 and
                // group 3.
                const auto genre = key / 16, dense = (key / 8) % 2, tension = (key / 4) % 2, group = key % 4;
                text += std::to_string(genre) + " " + std::to_string(dense) + " " + std::to_string(tension) + " "
                        + std::to_string(group) + " 2 0.0.0.100 0.16.0.100 2.28.0." + std::to_string(40 + i % 80)
                        + "\n";
                ++patternsPerList[(size_t) variationListIndex(genre, group)];
                ++patternLines;
                break;
            }
            case 1:
                text += "P2 63 7 2 11." + std::to_string(i % 32) + ".90.1\n";
                ++loopLines;
                break;
            case 2:
                text += "F0 63 7 " + std::to_string(i % 16) + " 1.15.90.2\n";
                ++fillLines;
                break;
            // Only lines with i % 4 == 3 get here, so comments and bad lines alternate. Neither
            // adds to a counter.
            default: text += i % 8 == 3 ? "# comment\n" : "9 9 9 9 9 0.0.0.100\n"; break;
        }
    }

    const auto library = parsed(text);
    expectWellFormed(library);

    EXPECT_EQ((int) library.patterns.size(), patternLines);
    EXPECT_EQ((int) library.loops.size(), loopLines);
    EXPECT_EQ((int) library.fills.size(), fillLines);

    // Each genre and group shows one difference (a SNARE added on step 12), counted once per pattern.
    for (int list = 0; list < kNumVariationLists; ++list)
    {
        ASSERT_EQ(library.variations[(size_t) list].size(), 1u) << "list " << list;
        // The first pattern of a genre and group is the low, relaxed one on line 4 * (genre * 16 + group).
        const auto firstLine = 4 * ((list / 4) * 16 + list % 4);
        const BarVariation expected {
            { { 2, 12, 0, 40 + firstLine % 80, 1 } }, {}, true, 0, 0, patternsPerList[(size_t) list]
        };
        EXPECT_EQ(library.variations[(size_t) list].front(), expected);
    }
}
} // namespace
} // namespace quillon
