/*
 * Checks the percussion layer from its single steps up to whole runs. Loop material spans 32
 * steps, two bars: varyPercussion() rotates it, thins it and adds pickups, tilePercussion()
 * spreads it over eight bars, and insertPercussionFill() may rewrite the end of a bar. The later
 * tests run applyPercussionLayer(), which chooses between a loop, a borrowed pattern and hits
 * already present. Random choices are tested over many seeds by collecting outcomes, while chances
 * of 0 and 1 fix the source.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "generator/PercussionFill.h"
#include "generator/PercussionLayer.h"
#include "generator/PercussionVariation.h"
#include "generator/TrackRules.h"
#include "GeneratorFixtures.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
using test::barOf;
using test::libraryOf;

LibraryEvent beat(int track, int step, int velocity, int ratchets = 1)
{
    return { track, step, 0, velocity, ratchets };
}

// The library fixtures name their own hit builder, so plain hits are made here.
BeatEventList hitsOn(const std::vector<int>& steps)
{
    BeatEventList events;
    for (const auto s : steps)
        events.push_back(plainHit(s, 100));
    return events;
}

// Leaves the source chances at their defaults. Tests that need a certain source set
// percussionLoopChance or percussionBorrowChance, whose entries go by rim, toms and cabasa in that
// order.
GenerationSettings percussionSettings(std::initializer_list<int> selected, int tension = 0, int level = 1)
{
    GenerationSettings settings;
    for (auto t : selected)
        settings.trackSelected[(size_t) t] = true;
    settings.percussionLayer = true;
    settings.tensionOrdinal = tension;
    settings.percussionLevel = level;
    return settings;
}

// Steps are counted from the start of the bar, so two bars can be compared directly: step 121 in
// bar 7 becomes 9. The loop copies each event, so the source list keeps its own steps.
BeatEventList barHits(const BeatEventList& events, int bar)
{
    BeatEventList hits;
    for (auto e : events)
        if (e.step / kStepsPerBar == bar)
        {
            e.step %= kStepsPerBar;
            hits.push_back(e);
        }
    return hits;
}

TEST(PercussionVariation, RotationIsAWholeNumberOfBeatsFromOneToSeven)
{
    std::set<int> shifts;
    for (unsigned seed = 0; seed < 400; ++seed)
    {
        PercussionMaterial material { beat(rimTrack, 1, 127), beat(rimTrack, 30, 126) };
        std::mt19937 rng(seed);
        varyPercussion(material, percussionSettings({ rimTrack }, 2), rng);

        ASSERT_GE(material.size(), 2u);
        // Adding 32 keeps the remainder from going negative even for a hit on step 0. A shift of
        // 28 takes 1 to 29, and 30 to 58 % 32 = 26. The two original hits must still come first,
        // though pickups can follow them at this tension.
        const auto shift = (material[0].step - 1 + 32) % 32;
        EXPECT_EQ(material[1].step, (30 + shift) % 32) << "both hits move together";
        shifts.insert(shift);
    }

    // Seeds that do not rotate give the 0; the others are one to seven beats of four steps.
    EXPECT_EQ(shifts, (std::set<int> { 0, 4, 8, 12, 16, 20, 24, 28 }));
}

TEST(PercussionVariation, ThinningAtTheLowestLevelDropsOnlyQuieterHitsAndNeverAll)
{
    struct Case
    {
        const char* name;
        int level;
        std::vector<int> velocities;
        bool canThin;
    };
    // The boundary lies between 119 and 120: at level 0 a hit of 119 may go, one of 120 stays. At
    // level 1 the same quiet hits remain.
    const Case cases[] {
        { "loud hits are never thinned", 0, { 127, 127, 127, 127, 127, 127 }, false },
        { "hits from 120 up stay", 0, { 120, 121, 122, 123, 124, 125 }, false },
        { "quieter hits are thinned", 0, { 119, 90, 60, 119, 90, 60 }, true },
        { "no thinning above the lowest level", 1, { 119, 90, 60, 119, 90, 60 }, false },
    };

    for (const auto& c : cases)
    {
        std::set<size_t> sizes;
        for (unsigned seed = 0; seed < 200; ++seed)
        {
            PercussionMaterial material;
            for (size_t k = 0; k < c.velocities.size(); ++k)
                material.push_back(beat(cabasaTrack, 2 + 5 * (int) k, c.velocities[k]));

            std::mt19937 rng(seed);
            varyPercussion(material, percussionSettings({ cabasaTrack }, 0, c.level), rng);
            sizes.insert(material.size());
            ASSERT_FALSE(material.empty()) << c.name;
        }

        // More than one size over 200 seeds means that some hit was dropped. The largest size must
        // equal the input: at tension 0 nothing is added, and at least one seed drops nothing.
        EXPECT_EQ(sizes.size() > 1, c.canThin) << c.name;
        EXPECT_EQ(*sizes.rbegin(), c.velocities.size()) << c.name;
    }

    // A loop whose every hit would be dropped stays whole.
    PercussionMaterial single { beat(cabasaTrack, 3, 50), beat(cabasaTrack, 5, 50) };
    for (unsigned seed = 0; seed < 100; ++seed)
    {
        auto material = single;
        std::mt19937 rng(seed);
        varyPercussion(material, percussionSettings({ cabasaTrack }, 0, 0), rng);
        EXPECT_FALSE(material.empty());
    }
}

TEST(PercussionVariation, PickupsAreSoftHitsBesideAHitOfTheSecondBar)
{
    std::set<int> pickupSteps;
    int withPickup = 0;
    for (unsigned seed = 0; seed < 300; ++seed)
    {
        PercussionMaterial material { beat(lowTomTrack, 3, 127), beat(lowTomTrack, 20, 127), beat(midTomTrack, 31, 127),
                                      beat(lowTomTrack, 21, 127) };
        std::mt19937 rng(seed);
        auto settings = percussionSettings({ lowTomTrack }, 2);
        varyPercussion(material, settings, rng);

        // The given hits all have velocity 127 and thinning is off at level 1, so a velocity of 60
        // marks a hit that was added.
        for (const auto& e : material)
            if (e.velocity == 60)
            {
                ++withPickup;
                EXPECT_EQ(e.ratchets, 1);
                EXPECT_GE(e.step, 16);
                pickupSteps.insert(e.step);
            }
    }

    EXPECT_GT(withPickup, 0);
    for (const auto s : pickupSteps)
        EXPECT_TRUE(s >= 16 && s <= 31) << s;

    for (unsigned seed = 0; seed < 100; ++seed)
    {
        PercussionMaterial material { beat(lowTomTrack, 20, 127) };
        std::mt19937 rng(seed);
        varyPercussion(material, percussionSettings({ lowTomTrack }, 0), rng);
        EXPECT_EQ(material.size(), 1u) << "no pickups at low tension";
    }
}

TEST(PercussionVariation, TilingPutsTheFirstBarOnEvenBarsAndTheSecondOnOddBars)
{
    // Step 17 is step 1 of the second bar and 31 is its step 15. The ratchet count of the hit on
    // 17 must come along.
    const PercussionMaterial material { beat(rimTrack, 3, 90), beat(rimTrack, 17, 80, 2), beat(rimTrack, 31, 70) };
    const auto bars = tilePercussion(material);

    for (int k = 0; k < kNumBars; ++k)
        EXPECT_EQ(bars[(size_t) k], k % 2 == 0 ? (LibraryBar { beat(rimTrack, 3, 90) })
                                               : (LibraryBar { beat(rimTrack, 1, 80, 2), beat(rimTrack, 15, 70) }))
            << k;
}

TEST(PercussionFill, TheFirstFillThatChangesTheBarReplacesItFromItsStartStep)
{
    // The fills start at steps 8, 8 and 15. The first drops the bar's hit on 8 and brings 9 and
    // 12. The second has the same track and step as the hit it would replace, and its velocity of
    // 70 instead of 100 does not count as a change. The third removes nothing, because the bar has
    // no hit from 15 on.
    const auto library = libraryOf("F1 63 7 8 6.9.70.1 7.12.70.1\n" // changes the bar
                                   "F1 63 7 8 6.8.70.1\n" // same hits as the bar
                                   "F1 63 7 15\n"); // nothing at all
    ASSERT_EQ(library.fills.size(), 3u);

    GroupBars bars;
    bars[7] = barOf({ beat(lowTomTrack, 0, 100), beat(lowTomTrack, 8, 100) });

    std::set<bool> changed;
    for (unsigned seed = 0; seed < 30; ++seed)
    {
        auto filled = bars;
        // Rebuilt for each seed, because the call reorders the vector. The pointers lead into
        // library.fills, which must stay in place while they are used.
        std::vector<const PercussionRecord*> fills { &library.fills[0], &library.fills[1], &library.fills[2] };
        std::mt19937 rng(seed);
        insertPercussionFill(filled, fills, rng, 7);

        EXPECT_EQ(filled[7],
                  (LibraryBar { beat(lowTomTrack, 0, 100), beat(lowTomTrack, 9, 70), beat(midTomTrack, 12, 70) }))
            << "whatever the shuffle, only the first fill changes the bar";
        // Whether the first fill still stands in front tells if the shuffle moved it.
        changed.insert(fills[0] == &library.fills[0]);
    }
    EXPECT_EQ(changed, (std::set<bool> { false, true })) << "the fills are shuffled in place";

    auto unchanged = bars;
    std::vector<const PercussionRecord*> useless { &library.fills[1], &library.fills[2] };
    std::mt19937 rng(1);
    insertPercussionFill(unchanged, useless, rng, 7);
    EXPECT_EQ(unchanged, bars);
}

class PercussionLayer : public ::testing::Test
{
protected:
    // Each call builds its own workspace, so no loop history carries over, and takes the tracks by
    // value, so the caller's starting tracks stay intact for the next seed.
    BeatTracks run(const BeatLibrary& library, const GenerationSettings& settings, unsigned seed, BeatTracks out = {})
    {
        GeneratorWorkspace workspace { &library };
        std::mt19937 rng(seed);
        applyPercussionLayer(out, workspace, settings, rng);
        return out;
    }
};

TEST_F(PercussionLayer, AOneBarLoopFillsEveryBarAlikeAndFillsEndBarEight)
{
    const auto plain = libraryOf("P1 63 7 1 6.0.100.1 7.4.90.1 8.8.80.2\n");
    const auto withFill = libraryOf("P1 63 7 1 6.0.100.1 7.4.90.1 8.8.80.2\nF1 63 7 8 6.9.70.1 7.12.70.1\n");

    auto settings = percussionSettings({ lowTomTrack });
    // The toms loop is certain. Selecting the low tom alone still fills all three tom tracks, as
    // they come from one loop.
    settings.percussionLoopChance = { 0.0, 1.0, 0.0 };

    int filled = 0;
    for (unsigned seed = 0; seed < 40; ++seed)
    {
        const auto out = run(plain, settings, seed);
        BeatEventList bar0;
        for (const auto t : { lowTomTrack, midTomTrack, highTomTrack })
        {
            EXPECT_EQ(out[(size_t) t].size(), 8u) << seed;
            for (int k = 1; k < kNumBars; ++k)
                EXPECT_EQ(barHits(out[(size_t) t], k), barHits(out[(size_t) t], 0)) << seed << " bar " << k;
        }
        EXPECT_EQ(out[highTomTrack][0].ratchet, true);
        EXPECT_EQ(out[highTomTrack][0].ratchetCount, 2);

        const auto fillOut = run(withFill, settings, seed);
        if (barHits(fillOut[lowTomTrack], 7) != barHits(fillOut[lowTomTrack], 0)
            || barHits(fillOut[midTomTrack], 7) != barHits(fillOut[midTomTrack], 0))
        {
            ++filled;
            for (const auto t : { lowTomTrack, midTomTrack, highTomTrack })
            {
                // Bar eight keeps the loop before step 8 and plays the fill from there.
                auto expected = barHits(fillOut[(size_t) t], 0);
                // Takes out the loop's hits from the fill's start step on, for all three toms. The
                // fill has no high tom, so that track is silent from step 8 on.
                expected.erase(
                    std::remove_if(expected.begin(), expected.end(), [](const BeatEventV3& e) { return e.step >= 8; }),
                    expected.end());
                if (t == lowTomTrack)
                    expected.push_back(plainHit(9, 70));
                if (t == midTomTrack)
                    expected.push_back(plainHit(12, 70));
                sortByStep(expected);
                EXPECT_EQ(barHits(fillOut[(size_t) t], 7), expected) << seed;
            }
        }
    }
    // Four in five of 40 seeds is 32, so 20 leaves room for chance.
    EXPECT_GT(filled, 20) << "bar eight is filled four times in five";
}

TEST_F(PercussionLayer, WithEveryTrackSelectedAndNoChanceTheTracksAreClearedUnlessKept)
{
    const auto library = libraryOf("P0 63 7 1 1.2.100.1\nP2 63 7 1 11.3.100.1\nP1 63 7 1 6.5.100.1\n");
    BeatTracks before;
    for (const auto t : { rimTrack, lowTomTrack, cabasaTrack, snareTrack })
        before[(size_t) t] = hitsOn({ 7, 9 });

    for (const bool keep : { false, true })
    {
        auto settings = percussionSettings({});
        // With all tracks selected and no source drawn, the tracks end up empty. With the rim
        // alone selected, the next test expects a loop in the same situation.
        settings.trackSelected.fill(true);
        settings.keepPercussion = keep;
        const auto out = run(library, settings, 5, before);

        for (const auto t : { rimTrack, lowTomTrack, cabasaTrack })
            EXPECT_EQ(out[(size_t) t], keep ? before[(size_t) t] : BeatEventList {})
                << "keep " << keep << " track " << t;
        EXPECT_EQ(out[snareTrack], before[snareTrack]);
    }
}

TEST_F(PercussionLayer, SourcesFollowTheDrawAndTheSelection)
{
    // RIM loops for Techno (genre 2) only; House (genre 1) patterns with RIM for borrowing.
    const auto library = libraryOf("P0 4 7 2 1.2.100.1 1.18.100.1\n"
                                   "1 0 0 0 2 0.0.0.100 1.6.0.90 1.22.0.80\n");
    // Steps 7 and 9 occur in neither source, so kept hits cannot be mistaken for a loop on 2 or a
    // borrowed pattern on 6.
    BeatTracks before;
    before[rimTrack] = hitsOn({ 7, 9 });

    struct Case
    {
        const char* name;
        double loopChance;
        double borrowChance;
        bool keep;
        std::set<int> rimSteps; // in bar one (the material's first bar before rotation and fills)
        bool fromBefore;
    };
    const Case cases[] {
        { "loop", 1.0, 0.0, false, { 2 }, false },
        { "borrow", 0.0, 1.0, false, { 6 }, false },
        { "kept when something is there", 0.0, 0.0, true, {}, true },
        { "a loop when nothing is kept", 0.0, 0.0, false, { 2 }, false },
    };

    for (const auto& c : cases)
    {
        auto settings = percussionSettings({ rimTrack });
        settings.percussionGenre = 2;
        settings.percussionBorrowGenre = 1;
        settings.percussionLoopChance = { c.loopChance, 0.0, 0.0 };
        settings.percussionBorrowChance = { c.borrowChance, 0.0, 0.0 };
        settings.keepPercussion = c.keep;

        // Seeds without rotation: every bar one holds the material's first bar.
        int checked = 0;
        for (unsigned seed = 0; seed < 30; ++seed)
        {
            const auto out = run(library, settings, seed, before);
            if (c.fromBefore)
            {
                EXPECT_EQ(out[rimTrack], before[rimTrack]) << c.name;
                continue;
            }

            // Bar index 2 is even, so it repeats the first bar of the material. Rotating the loop
            // by one beat would move 2 to 6, the borrowed step, so one seed proves nothing; more
            // than 15 of the 30 have to show the unrotated steps.
            const auto bar = barHits(out[rimTrack], 2);
            std::set<int> steps;
            for (const auto& e : bar)
                steps.insert(e.step);
            if (steps == c.rimSteps)
                ++checked;
        }
        if (! c.fromBefore)
            EXPECT_GT(checked, 15) << c.name;
    }
}

TEST_F(PercussionLayer, RimNeverLandsOnASnare)
{
    // The loop plays the eight even steps, two of which, 4 and 12, meet the snares. Rotation by
    // whole beats keeps the steps even, so rotated loops collide as well. The fill brings two more
    // collisions and leaves 13 free.
    const auto library =
        libraryOf("P0 63 7 1 1.0.100.1 1.2.100.1 1.4.100.1 1.6.100.1 1.8.100.1 1.10.100.1 1.12.100.1 1.14.100.1\n"
                  "F0 63 7 0 1.4.100.1 1.12.100.1 1.13.100.1\n");
    BeatTracks before;
    before[snareTrack] = hitsOn({ 4, 12, 20, 28, 36, 44, 52, 60, 68, 76, 84, 92, 100, 108, 116, 124 });

    auto settings = percussionSettings({ rimTrack }, 2, 1);
    settings.percussionLoopChance = { 1.0, 0.0, 0.0 };

    for (unsigned seed = 0; seed < 100; ++seed)
    {
        const auto out = run(library, settings, seed, before);
        EXPECT_FALSE(out[rimTrack].empty());
        for (const auto& e : out[rimTrack])
            EXPECT_FALSE(hasHitOn(out[snareTrack], e.step)) << seed << " step " << e.step;
    }
}

TEST_F(PercussionLayer, LoopsOfTheLevelArePreferredAndRecentLoopsAvoided)
{
    const auto library = libraryOf("P2 1 2 1 11.1.100.1\n" // genre 0, Mid
                                   "P2 1 2 1 11.3.100.1\n"
                                   "P2 1 2 1 11.5.100.1\n"
                                   "P2 1 2 1 11.7.100.1\n"
                                   "P2 1 1 1 11.9.100.1\n" // Low only
                                   "P2 2 2 1 11.11.100.1\n"); // another genre
    auto settings = percussionSettings({ cabasaTrack }, 0, 1);
    settings.percussionLoopChance = { 0.0, 0.0, 1.0 };

    // One workspace and one generator serve all 40 calls, unlike in run(), because the test is
    // about what the history remembers.
    GeneratorWorkspace workspace { &library };
    std::mt19937 rng(11);
    std::vector<int> picks;
    for (int n = 0; n < 40; ++n)
    {
        BeatTracks out;
        applyPercussionLayer(out, workspace, settings, rng);
        ASSERT_FALSE(out[cabasaTrack].empty());
        const auto& history = workspace.histories[(size_t) GeneratorWorkspace::loopHistory(cabasaPercussion)];
        ASSERT_FALSE(history.empty());
        // At most two remembered loops out of four suitable ones leave at least two to choose
        // from.
        EXPECT_LE(history.size(), 2u);
        picks.push_back(history.back());
    }

    for (size_t n = 1; n < picks.size(); ++n)
    {
        // Loops 0 to 3 fit; 4 has only the Low level and 5 belongs to another genre.
        EXPECT_LT(picks[n], 4) << "only loops of the genre and level";
        EXPECT_NE(picks[n], picks[n - 1]) << "the last loop is not played again at once";
    }
}
} // namespace
} // namespace quillon
