/*
 * Tests how a pattern record is chosen for an instrument group: collectCandidates gathers record
 * indices by genre, levels and group, patternPenalty rates a record against the settings, and
 * pickPattern draws among the cheapest and notes the choice in the group's history. Libraries are
 * written as text lines of genre, dense, tension, group and bar count, followed by hits as
 * track.step.offset.velocity. The two helpers that find hit runs and four-on-the-floor bars are
 * checked last, on plain step lists.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "generator/PatternChoice.h"
#include "GeneratorFixtures.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
using test::recordOf;

// count pattern lines of one genre, level pair and group, each with its own single hit.
std::string linesOf(int genre, int dense, int tension, int group, int count)
{
    // All lines use the group's first track, so the group must have at least one.
    const auto track = tracksOfInstrumentGroup(group).front();
    std::string text;
    // The line's index becomes the step of its hit, so no two lines from one call are alike.
    for (int i = 0; i < count; ++i)
        text += std::to_string(genre) + " " + std::to_string(dense) + " " + std::to_string(tension) + " "
                + std::to_string(group) + " 1 " + std::to_string(track) + "." + std::to_string(i) + ".0.100\n";
    return text;
}

GenerationSettings allTracksSelected()
{
    GenerationSettings settings;
    settings.trackSelected.fill(true);
    return settings;
}

// Sets just the listed tracks and relies on a new GenerationSettings having none selected.
GenerationSettings selectedTracks(std::initializer_list<int> tracks)
{
    GenerationSettings settings;
    for (auto t : tracks)
        settings.trackSelected[(size_t) t] = true;
    return settings;
}

TEST(CollectCandidates, ShortListsWidenOverTheOtherLevels)
{
    struct Case
    {
        const char* name;
        int group;
        int dense;
        int tension;
        // How many records the library holds at the wanted levels, with tension flipped, with
        // density flipped, and with both flipped.
        int own, otherTension, otherDense, both; // records at each key
        std::vector<std::pair<int, int>> expected; // dense and tension of each candidate, in order
    };
    using P = std::pair<int, int>;
    const auto repeat = [](P p, int n) { return std::vector<P>((size_t) n, p); };
    const auto join = [](std::initializer_list<std::vector<P>> parts) {
        std::vector<P> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };

    // Widening goes on while fewer than 8 candidates are found, and it appends a whole key at a
    // time. With 5, 2, 3 and 4 records it counts 5, then 7, then 10 and stops, so the total may
    // pass 8 and the last key is not used. With 5 and 3 it stops at exactly 8. Toms, group 2,
    // never widen: 7 of their own give an empty list, 8 are kept.
    const Case cases[] = {
        { "5 own, the other tension, then the other density", 0, 0, 0, 5, 2, 3, 4,
          join({ repeat({ 0, 0 }, 5), repeat({ 0, 1 }, 2), repeat({ 1, 0 }, 3) }) },
        { "9 own get nothing appended", 0, 0, 0, 9, 2, 3, 4, repeat({ 0, 0 }, 9) },
        { "8 reached after the other tension", 3, 0, 0, 5, 3, 2, 2,
          join({ repeat({ 0, 0 }, 5), repeat({ 0, 1 }, 3) }) },
        { "all four keys and still short", 1, 0, 0, 1, 1, 1, 1,
          join({ repeat({ 0, 0 }, 1), repeat({ 0, 1 }, 1), repeat({ 1, 0 }, 1), repeat({ 1, 1 }, 1) }) },
        { "nothing of its own", 0, 0, 0, 0, 0, 0, 8, repeat({ 1, 1 }, 8) },
        { "from dense 1, tension 0", 0, 1, 0, 2, 2, 2, 2,
          join({ repeat({ 1, 0 }, 2), repeat({ 1, 1 }, 2), repeat({ 0, 0 }, 2), repeat({ 0, 1 }, 2) }) },
        { "toms with 7 get none", 2, 0, 0, 7, 5, 5, 5, {} },
        { "toms with 8 keep their own", 2, 0, 0, 8, 5, 5, 5, repeat({ 0, 0 }, 8) },
        { "an empty library", 0, 0, 0, 0, 0, 0, 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto d = c.dense;
        const auto t = c.tension;
        // Written in an order unlike the widening order, with another genre mixed in.
        const auto library =
            test::libraryOf(linesOf(0, 1 - d, 1 - t, c.group, c.both) + linesOf(1, d, t, c.group, 3)
                            + linesOf(0, 1 - d, t, c.group, c.otherDense) + linesOf(0, d, t, c.group, c.own)
                            + linesOf(0, d, 1 - t, c.group, c.otherTension));

        const auto candidates = collectCandidates(library, 0, d, t, c.group);
        std::vector<P> levels;
        for (auto i : candidates)
        {
            // Candidates are indices into library.patterns, not copies. The three genre 1 records
            // at the wanted levels are there to be left out.
            const auto& record = library.patterns[(size_t) i];
            EXPECT_EQ(record.genre, 0);
            EXPECT_EQ(record.group, c.group);
            levels.emplace_back(record.dense, record.tension);
        }
        // Comparing the sequence checks the order of the keys as well as the number of records
        // from each.
        EXPECT_EQ(levels, c.expected);

        // Indices rise only within one key. Across keys they may fall, because the library text
        // lists the keys in a different order.
        for (size_t i = 1; i < candidates.size(); ++i)
        {
            if (levels[i] == levels[i - 1])
            {
                EXPECT_LT(candidates[i - 1], candidates[i]) << "each key keeps library order";
            }
        }
    }
}

TEST(PatternPenalty, MissingTracksBackbeatFourOnTheFloorAndSnareRuns)
{
    auto avoidFour = allTracksSelected();
    avoidFour.avoidFourOnTheFloor = true;
    auto snareRun8 = allTracksSelected();
    snareRun8.maxSnareRun = 8;
    auto snareRun9 = allTracksSelected();
    snareRun9.maxSnareRun = 9;
    // Turns on both costly rules, to show that breaking the two together still adds 8 and not 16.
    auto both = avoidFour;
    both.maxSnareRun = 8;

    struct Case
    {
        const char* name;
        const char* record;
        GenerationSettings settings;
        int group;
        int penalty;
    };
    // With all tracks selected, a drum record costs 1 if it lacks a kick or a snare in its first
    // two bars, and 1 even if both are missing; in genres 1 and 2 a clap replaces the snare.
    // Otherwise each selected track of the group without a hit costs 1. Breaking the floor or
    // snare rule adds 8. A floor bar in one of two bars is enough, one in four is not. A snare run
    // must exceed the limit, and it counts over the repeat: steps 12 to 15 and then 0 to 4 make 9.
    const Case cases[] = {
        { "all selected, kick and snare", "0 0 0 0 1 0.0.0.100 2.4.0.100", allTracksSelected(), 0, 0 },
        { "all selected, no kick and no snare in the first two bars counts once",
          "0 0 0 0 4 1.0.0.100 1.16.0.100 0.32.0.100 2.36.0.100 1.48.0.100", allTracksSelected(), 0, 1 },
        { "all selected, snare only in the second bar", "0 0 0 0 2 0.0.0.100 0.16.0.100 2.20.0.100",
          allTracksSelected(), 0, 0 },
        { "all selected, clap without snare in Hip-Hop", "0 0 0 0 1 0.0.0.100 3.4.0.100", allTracksSelected(), 0, 1 },
        { "all selected, clap is a backbeat in House", "1 0 0 0 1 0.0.0.100 3.4.0.100", allTracksSelected(), 0, 0 },
        { "all selected, clap is a backbeat in Techno", "2 0 0 0 1 0.0.0.100 3.4.0.100", allTracksSelected(), 0, 0 },
        { "all selected, hats without a closed hat", "0 0 0 1 1 5.2.0.100", allTracksSelected(), 1, 1 },
        { "all selected, hats", "0 0 0 1 1 4.2.0.100", allTracksSelected(), 1, 0 },
        { "all selected, toms lacking tracks", "0 0 0 2 1 6.2.0.100", allTracksSelected(), 2, 0 },
        { "some selected, one of them missing", "0 0 0 0 1 0.0.0.100 2.4.0.100",
          selectedTracks({ kickTrack, snareTrack, clapTrack }), 0, 1 },
        { "some selected, all missing", "0 0 0 0 1 1.0.0.100",
          selectedTracks({ kickTrack, snareTrack, clapTrack, hatTrack }), 0, 3 },
        { "some selected, other groups' tracks do not count", "0 0 0 1 1 4.0.0.100 5.2.0.100",
          selectedTracks({ hatTrack, kickTrack, rideTrack }), 1, 0 },
        { "eleven selected: missing tracks count, the backbeat does not", "0 0 0 0 1 1.0.0.100",
          [] {
              // One track less, even from another group, switches to counting missing tracks.
              // Tracks 0, 2 and 3 have no hit here, which gives 3, where the rule for all tracks
              // would give 1.
              auto s = allTracksSelected();
              s.trackSelected[cabasaTrack] = false;
              return s;
          }(),
          0, 3 },
        { "four on the floor", "0 0 0 0 1 0.0.0.100 0.4.0.100 0.8.0.100 0.12.0.100 2.4.0.100", avoidFour, 0, 8 },
        { "four quarter kicks among others", "0 0 0 0 1 0.0.0.100 0.4.0.100 0.8.0.100 0.12.0.100 0.14.0.100 2.4.0.100",
          avoidFour, 0, 8 },
        { "four on the floor in every other bar",
          "0 0 0 0 2 0.0.0.100 0.4.0.100 0.8.0.100 0.12.0.100 2.4.0.100 0.16.0.100 0.22.0.100", avoidFour, 0, 8 },
        { "three quarter kicks", "0 0 0 0 1 0.0.0.100 0.4.0.100 0.8.0.100 2.4.0.100", avoidFour, 0, 0 },
        { "four on the floor only in a later bar",
          "0 0 0 0 4 0.0.0.100 2.4.0.100 0.16.0.100 0.32.0.100 0.36.0.100 0.40.0.100 0.44.0.100", avoidFour, 0, 0 },
        { "four on the floor in hats is no matter", "0 0 0 1 1 4.0.0.100 4.4.0.100 4.8.0.100 4.12.0.100", avoidFour, 1,
          0 },
        { "snare run of 9 in every bar",
          "0 0 0 0 1 0.0.0.100 2.0.0.90 2.1.0.90 2.2.0.90 2.3.0.90 2.4.0.90 2.5.0.90 2.6.0.90 2.7.0.90 2.8.0.90",
          snareRun8, 0, 8 },
        { "snare run of 8 is allowed",
          "0 0 0 0 1 0.0.0.100 2.0.0.90 2.1.0.90 2.2.0.90 2.3.0.90 2.4.0.90 2.5.0.90 2.6.0.90 2.7.0.90", snareRun8, 0,
          0 },
        { "snare run across the bar line",
          "0 0 0 0 1 0.6.0.100 2.0.0.90 2.1.0.90 2.2.0.90 2.3.0.90 2.4.0.90 2.12.0.90 2.13.0.90 2.14.0.90 2.15.0.90",
          snareRun8, 0, 8 },
        { "snare run of 9 in the last bar only",
          "0 0 0 0 4 0.0.0.100 2.4.0.90 0.16.0.100 2.20.0.90 0.32.0.100 2.51.0.90 2.52.0.90 2.53.0.90 2.54.0.90 "
          "2.55.0.90 2.56.0.90 2.57.0.90 2.58.0.90 2.59.0.90",
          snareRun8, 0, 8 },
        { "the same under a limit of 9",
          "0 0 0 0 4 0.0.0.100 2.4.0.90 0.16.0.100 2.20.0.90 0.32.0.100 2.51.0.90 2.52.0.90 2.53.0.90 2.54.0.90 "
          "2.55.0.90 2.56.0.90 2.57.0.90 2.58.0.90 2.59.0.90",
          snareRun9, 0, 0 },
        { "four on the floor and a long snare run count once",
          "0 0 0 0 1 0.0.0.100 0.4.0.100 0.8.0.100 0.12.0.100 2.0.0.90 2.1.0.90 2.2.0.90 2.3.0.90 2.4.0.90 2.5.0.90 "
          "2.6.0.90 2.7.0.90 2.8.0.90",
          both, 0, 8 },
        { "snare run with the floor rule off",
          "0 0 0 0 1 0.0.0.100 2.0.0.90 2.1.0.90 2.2.0.90 2.3.0.90 2.4.0.90 2.5.0.90 2.6.0.90 2.7.0.90 2.8.0.90",
          allTracksSelected(), 0, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ(patternPenalty(recordOf(c.record), c.settings, c.group), c.penalty) << c.name;
}

TEST(PickPattern, LowestCostWinsAndRecentPicksCostMore)
{
    // 0: a fine drum record; 1: its twin; 2: a snare run of 9 in its last bar.
    const auto library =
        test::libraryOf("0 0 0 0 1 0.0.0.100 2.4.0.100\n"
                        "0 0 0 0 1 0.0.0.100 2.12.0.100\n"
                        "0 0 0 0 4 0.0.0.100 2.4.0.90 0.16.0.100 2.20.0.90 0.32.0.100 2.51.0.90 "
                        "2.52.0.90 2.53.0.90 2.54.0.90 2.55.0.90 2.56.0.90 2.57.0.90 2.58.0.90 2.59.0.90\n");
    auto settings = allTracksSelected();
    // Makes record 2 break the snare rule, since steps 51 to 59 are a run of 9. It then costs 8,
    // while the other two records cost nothing.
    settings.maxSnareRun = 8;

    struct Case
    {
        const char* name;
        std::vector<int> candidates;
        std::vector<int> history;
        // Index of a record to be made dearer, or -1 for none. It is not banned: the last case
        // still picks its only candidate although that one is excluded.
        int exclude;
        std::set<int> possible;
    };
    // Recent picks and the excluded record add a cost that matters between equals but stays below
    // the 8 of a broken rule. So record 0 wins over record 2 even when the history holds it twice.
    // If both candidates carry the same extra cost, they are level again and the seed decides.
    const Case cases[] = {
        { "the cheap record, even though recently picked", { 2, 0 }, { 0, 0 }, -1, { 0 } },
        { "equal cost, the one in the history loses", { 0, 1 }, { 1 }, -1, { 0 } },
        { "equal cost, the excluded one loses", { 0, 1 }, {}, 0, { 1 } },
        { "both recent: a draw between them", { 0, 1 }, { 0, 1 }, -1, { 0, 1 } },
        { "no history: a draw", { 1, 0 }, {}, -1, { 0, 1 } },
        { "a single candidate is picked however it costs", { 2 }, { 2 }, 2, { 2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::set<int> picked;
        // For a draw, both records must turn up at least once in these 64 seeds; for the other
        // cases a single wrong pick fails the comparison after the loop.
        for (unsigned seed = 0; seed < 64; ++seed)
        {
            // pickPattern appends to the history, so each seed needs a new workspace to start from
            // the history of its case.
            GeneratorWorkspace workspace(&library);
            auto& history = workspace.histories[(size_t) GeneratorWorkspace::patternHistory(drumsGroup)];
            history.assign(c.history.begin(), c.history.end());

            std::mt19937 rng(seed);
            const auto pick = pickPattern(workspace, c.candidates, settings, drumsGroup, c.exclude, rng);
            picked.insert(pick);

            // Must hold before back() is called, which is undefined on an empty container.
            ASSERT_FALSE(history.empty());
            EXPECT_EQ(history.back(), pick) << "the choice is remembered";
            EXPECT_EQ(history.size(), c.history.size() + 1);

            // The first pick has lengthened the history, so it is put back before the replay.
            // Index 0 has to be the same drums history that was filled above. With equal history
            // and seed, the pick must be the same.
            workspace.histories[0].assign(c.history.begin(), c.history.end());
            std::mt19937 again(seed);
            EXPECT_EQ(pickPattern(workspace, c.candidates, settings, drumsGroup, c.exclude, again), pick);
        }
        EXPECT_EQ(picked, c.possible);
    }
}

TEST(PickPattern, HistoryKeepsTheLast32PicksOfItsGroupOnly)
{
    const auto library = test::libraryOf(linesOf(0, 0, 0, hatsGroup, 40));
    GeneratorWorkspace workspace(&library);
    // A reference, so it shows the history as it grows with each pick.
    const auto& history = workspace.histories[(size_t) GeneratorWorkspace::patternHistory(hatsGroup)];
    std::mt19937 rng(7);

    std::vector<int> picks;
    for (int i = 0; i < 40; ++i)
    {
        // A single candidate leaves no choice, so the picks are 0 to 39 in order, whatever they
        // cost.
        picks.push_back(pickPattern(workspace, { i }, allTracksSelected(), hatsGroup, -1, rng));
        EXPECT_LE(history.size(), kPatternHistoryLength);
    }

    // After 40 picks, 0 to 7 have dropped off the front and 8 to 39 remain, oldest first.
    EXPECT_EQ(std::vector<int>(history.begin(), history.end()), std::vector<int>(picks.end() - 32, picks.end()));
    EXPECT_EQ(picks.front(), 0);
    // The pattern histories of the other three groups must stay untouched, and so must the
    // percussion loop histories checked next.
    for (int g : { 0, 2, 3 })
        EXPECT_TRUE(workspace.histories[(size_t) g].empty());
    for (int category = 0; category < kNumPercussionCategories; ++category)
        EXPECT_TRUE(workspace.histories[(size_t) GeneratorWorkspace::loopHistory(category)].empty());
}

TEST(PickPattern, TheLast32PicksAreAvoidedWhenThereIsAChoice)
{
    // One record more than the history can hold. All of them hit the group's first track, so they
    // have the same penalty and only the history tells them apart.
    const auto library = test::libraryOf(linesOf(0, 0, 0, hatsGroup, 33));
    GeneratorWorkspace workspace(&library);
    std::vector<int> all(33);
    for (int i = 0; i < 33; ++i)
        all[(size_t) i] = i;

    std::mt19937 rng(3);
    std::vector<int> picks;
    for (int i = 0; i < 34; ++i)
        picks.push_back(pickPattern(workspace, all, allTracksSelected(), hatsGroup, -1, rng));

    // While the history has room every pick is new, so the 33rd takes the one record left; that
    // pushes the first pick out of the history, which makes it the only fresh one for the 34th.
    const std::set<int> firstThirtyThree(picks.begin(), picks.begin() + 33);
    // A set drops duplicates, so a size of 33 means that no record came twice.
    EXPECT_EQ(firstThirtyThree.size(), 33u);
    EXPECT_EQ(picks[33], picks[0]);
}

TEST(PatternChoice, RunsAndFourOnTheFloorBars)
{
    struct RunCase
    {
        std::vector<int> steps;
        int longest;
    };
    // A run grows when a step is exactly one above the step before it. A repeated step neither
    // extends nor breaks it, so 1, 2, 2, 3 gives 3 and 3, 3, 3 gives 1. Bar lines do not matter:
    // 14 to 17 is a run of 4. The input is taken in the order given, so the falling 9, 8, 7 gives
    // 1.
    const RunCase runs[] = {
        { {}, 0 },
        { { 5 }, 1 },
        { { 1, 2, 3 }, 3 },
        { { 1, 2, 2, 3 }, 3 },
        { { 1, 2, 4, 5, 6 }, 3 },
        { { 3, 3, 3 }, 1 },
        { { 14, 15, 16, 17 }, 4 },
        { { 9, 8, 7 }, 1 },
    };
    for (const auto& c : runs)
        EXPECT_EQ(longestHitRun(c.steps), c.longest) << ::testing::PrintToString(c.steps);

    struct FloorCase
    {
        std::vector<int> steps;
        int bars;
    };
    // A bar counts when it has hits on its steps 0, 4, 8 and 12, whatever else it holds and in
    // whatever order. The list ending in 124 fills bars 0, 1 and 7 and gives 3. In the last case
    // bar 7 has just step 124, and -4 and the steps from 128 up lie outside the eight bars, so
    // nothing counts.
    const FloorCase floors[] = {
        { {}, 0 },
        { { 0, 4, 8, 12 }, 1 },
        { { 0, 4, 8, 12, 3, 14 }, 1 },
        { { 0, 4, 8 }, 0 },
        { { 0, 4, 8, 12, 16, 20, 24, 28, 112, 116, 120, 124 }, 3 },
        { { 0, 4, 8, 12, 16 }, 1 },
        { { 124, 128, 132, 136, -4 }, 0 },
    };
    for (const auto& c : floors)
        EXPECT_EQ(countFourOnTheFloorBars(c.steps), c.bars) << ::testing::PrintToString(c.steps);
}
} // namespace
} // namespace quillon
