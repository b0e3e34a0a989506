/*
 * Feeds source beats to varyBeat and compares the result with the source, bar by bar and track by
 * track. eventsInBar, barDiffers and changedBars reduce two sets of tracks to the bars where they
 * differ, and houseSettings supplies settings that each test then adjusts. Every test loops over
 * seeds: rules are checked on each result, while counters or sets collected across the seeds show
 * that variation really happened. Some tests use the fixture's workspace, others build a tiny
 * library so that the one possible change is known in advance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "generator/BeatVariation.h"
#include "generator/TrackRules.h"
#include "GeneratorFixtures.h"
#include "LibraryRecordPrinters.h"
#include "support/EventBuilders.h"

namespace quillon
{
namespace
{
using test::coverageBeat;
using test::hit;
using test::libraryHit;

// Integer division finds the bar, so with 16 steps step 35 belongs to bar 2. Events keep their
// absolute steps and their order, which makes the vector comparison in barDiffers sensitive to
// both.
BeatEventList eventsInBar(const BeatEventList& events, int bar)
{
    BeatEventList inBar;
    for (const auto& e : events)
        if (e.step / kStepsPerBar == bar)
            inBar.push_back(e);
    return inBar;
}

// Compares whole events rather than steps alone. Passing only the tracks of one group tells
// whether that group changed in the bar, whatever the other tracks did.
bool barDiffers(const BeatTracks& a, const BeatTracks& b, int bar, const std::vector<int>& tracks)
{
    for (const auto t : tracks)
        if (eventsInBar(a[(size_t) t], bar) != eventsInBar(b[(size_t) t], bar))
            return true;
    return false;
}

std::set<int> changedBars(const BeatTracks& source, const BeatTracks& out)
{
    static const auto allTracks = test::stepRange(0, kNumTracks - 1);
    std::set<int> bars;
    for (int b = 0; b < kNumBars; ++b)
        if (barDiffers(source, out, b, allTracks))
            bars.insert(b);
    return bars;
}

// Gives genre 1 to all four groups, which is also the genre under which the small libraries below
// file their records. The default range is the whole beat.
VariationSettings houseSettings(int amount, int loopStartBar = 0, int loopBars = kNumBars)
{
    VariationSettings settings;
    settings.groupGenre = { 1, 1, 1, 1 };
    settings.amount = amount;
    settings.loopStartBar = loopStartBar;
    settings.loopBars = loopBars;
    return settings;
}

class BeatVariation : public test::CoverageLibraryTest
{};

TEST_F(BeatVariation, HeldTracksCrashAndBarsOutsideTheRangeKeepEveryEvent)
{
    struct Case
    {
        int genre;
        int amount;
        int loopStartBar, loopBars;
        // Bit t holds track t, so 0xf0 holds tracks 4 to 7.
        unsigned heldMask;
        int firstBar, lastBar; // the range after clamping
    };
    // The last rows exercise the clamping: start 6 with four bars moves back to bars 4 to 7, start
    // -3 with two bars moves up to bars 0 and 1, and a length of 0 at bar 5 still means that one
    // bar.
    const Case cases[] = {
        { 1, 2, 0, 8, 0u, 0, 7 },
        { 0, 3, 2, 3, (1u << kickTrack) | (1u << hatTrack), 2, 4 },
        { 5, 1, 4, 4, 1u << snareTrack, 4, 7 },
        { 2, 0, 0, 8, 0xf0u, 0, 7 },
        { 3, 3, 6, 4, 1u << openHatTrack, 4, 7 },
        { 4, 2, -3, 2, 0u, 0, 1 },
        { 1, 3, 5, 0, (1u << rimTrack) | (1u << cabasaTrack), 5, 5 },
    };

    for (const auto& c : cases)
    {
        int varied = 0;
        for (unsigned seed = 0; seed < 30; ++seed)
        {
            // The two ordinals walk through all nine pairs every nine seeds; seed 5, for example,
            // gives 2 and 1.
            const auto source = coverageBeat(c.genre, (int) seed % 3, (int) (seed / 3) % 3, seed);
            auto settings = houseSettings(c.amount, c.loopStartBar, c.loopBars);
            // Replaces the genre 1 of houseSettings, so that the variation draws on the same genre
            // as the source beat.
            settings.groupGenre.fill(c.genre);
            for (int t = 0; t < kNumTracks; ++t)
                settings.heldTracks[(size_t) t] = (c.heldMask & (1u << t)) != 0;
            std::mt19937 rng(seed);

            const auto out = varyBeat(workspace, source, settings, rng);

            const auto what = "genre " + std::to_string(c.genre) + " amount " + std::to_string(c.amount) + " seed "
                              + std::to_string(seed);
            // The crash track is compared even when its bit is not in the mask: it must come
            // through untouched without being held.
            for (int t = 0; t < kNumTracks; ++t)
                if (settings.heldTracks[(size_t) t] || t == crashTrack)
                    EXPECT_EQ(out[(size_t) t], source[(size_t) t]) << what << ", track " << t;

            // Only the outer limits are checked here. Which bars inside the range may change is
            // the subject of the next test.
            for (const auto b : changedBars(source, out))
                EXPECT_TRUE(b >= c.firstBar && b <= c.lastBar) << what << ", bar " << b;

            // The comparison looks at the step alone, so events sharing a step count as sorted.
            for (int t = 0; t < kNumTracks; ++t)
                EXPECT_TRUE(std::is_sorted(out[(size_t) t].begin(), out[(size_t) t].end(),
                                           [](const auto& a, const auto& b) { return a.step < b.step; }))
                    << what << ", track " << t;

            varied += out != source ? 1 : 0;
        }
        // A varyBeat that simply returned its source would pass every check above. Requiring at
        // least 21 changed results out of 30 rules that out.
        EXPECT_GT(varied, 20) << "genre " << c.genre << ": most beats must vary";
    }
}

TEST_F(BeatVariation, TheRangeIsClampedAndOnlyItsPhaseBarsChange)
{
    // The two sets check opposite directions: a change outside allowed fails at once for its seed,
    // while a bar in seen fails only if no seed changed it.
    struct Case
    {
        int amount;
        int loopStartBar, loopBars;
        std::set<int> allowed; // bars that may change
        std::set<int> seen; // bars that must change for some seed
    };
    // In these rows a range of four or eight bars changes only in certain bars: the odd ones at
    // amounts 2 and 3, bars 3 and 7 at amount 0. A shorter range may change in any of its bars.
    // Start 9 with two bars is pulled back to 6, so that both bars fit before the end of the beat.
    const Case cases[] = {
        { 2, 0, 8, { 1, 3, 5, 7 }, { 1, 3, 5, 7 } },
        { 3, 0, 8, { 1, 3, 5, 7 }, { 1, 3, 5, 7 } },
        { 0, 0, 8, { 3, 7 }, { 7 } },
        { 2, 6, 4, { 5, 7 }, { 5, 7 } }, // start 4, four bars
        { 2, 9, 2, { 6, 7 }, { 6, 7 } }, // start 6, two bars
        { 2, -2, 3, { 0, 1, 2 }, { 0, 1, 2 } }, // start 0, three bars
        { 1, 3, 0, { 3 }, { 3 } }, // one bar
        { 3, 3, 1, { 3 }, { 3 } },
        { 0, 7, 1, { 7 }, { 7 } },
    };

    for (const auto& c : cases)
    {
        // Gathers the changed bars of all seeds, because a single seed may leave a permitted bar
        // as it was.
        std::set<int> union_;
        for (unsigned seed = 0; seed < 40; ++seed)
        {
            // The beat is built from seed + 100 and varied with seed, so the two steps do not
            // start from the same number.
            const auto source = coverageBeat(1, (int) seed % 3, 1, seed + 100);
            std::mt19937 rng(seed);

            const auto out = varyBeat(workspace, source, houseSettings(c.amount, c.loopStartBar, c.loopBars), rng);

            for (const auto b : changedBars(source, out))
            {
                EXPECT_EQ(c.allowed.count(b), 1u) << "amount " << c.amount << " start " << c.loopStartBar << " bars "
                                                  << c.loopBars << " seed " << seed << ": bar " << b;
                union_.insert(b);
            }
        }
        // Bar 3 at amount 0 over eight bars is allowed but not listed in seen, so it may stay
        // unchanged for all 40 seeds.
        for (const auto b : c.seen)
            EXPECT_EQ(union_.count(b), 1u) << "amount " << c.amount << " start " << c.loopStartBar << " bars "
                                           << c.loopBars << ": bar " << b << " never changed";
    }
}

TEST_F(BeatVariation, KicksNeverRatchetAndOpenHatsRatchetOnlyWhereTheSourceDid)
{
    // One change per group that adds a ratchet: a kick of three and an open hat of two.
    BeatLibrary ratchetLibrary;
    // Steps in a record count from the start of the bar: the kick on 14 turns up at first + 14 in
    // whichever bar takes the change.
    ratchetLibrary.variations[(size_t) variationListIndex(1, drumsGroup)].push_back(
        { { libraryHit(kickTrack, 14, 100, 3) }, {}, true, 0, 0, 1 });
    ratchetLibrary.variations[(size_t) variationListIndex(1, hatsGroup)].push_back(
        { { libraryHit(openHatTrack, 6, 90, 2) }, {}, false, 0, 0, 1 });
    // The workspace is handed the library's address, so the library has to be declared before it
    // and outlive it.
    const GeneratorWorkspace ratchetWorkspace { &ratchetLibrary };

    BeatTracks source;
    for (int b = 0; b < kNumBars; ++b)
    {
        const auto first = b * kStepsPerBar;
        // The source kick carries a ratchet on purpose. A varied bar must switch the flag off and
        // still keep the count of 3.
        source[kickTrack].push_back(hit(first, 120, 0, true, 3));
        source[snareTrack].push_back(hit(first + 4, 110));
        source[snareTrack].push_back(hit(first + 12, 110));
        source[hatTrack].push_back(hit(first, 90));
        source[openHatTrack].push_back(hit(first + 2, 80));
        // Open hats sit on steps 2 (plain) and 10 (ratcheted), and the library adds one on 6, so
        // the step alone tells where a hit in the result came from.
        source[openHatTrack].push_back(hit(first + 10, 80, 0, true, 2));
    }

    int drumBars = 0, hatBars = 0, addedKicks = 0, addedOpenHats = 0;
    for (unsigned seed = 0; seed < 30; ++seed)
        for (const auto amount : { 1, 2, 3 })
        {
            std::mt19937 rng(seed);
            const auto out = varyBeat(ratchetWorkspace, source, houseSettings(amount), rng);

            for (int b = 0; b < kNumBars; ++b)
            {
                const auto first = b * kStepsPerBar;
                // Bars whose drums did not change are skipped, since they still hold the source
                // kick with its ratchet on.
                if (barDiffers(source, out, b, { kickTrack, rimTrack, snareTrack, clapTrack }))
                {
                    ++drumBars;
                    for (const auto& e : eventsInBar(out[kickTrack], b))
                    {
                        EXPECT_FALSE(e.ratchet) << "seed " << seed << " step " << e.step;
                        if (e.step == first)
                            EXPECT_EQ(e.ratchetCount, 3);
                        if (e.step == first + 14)
                        {
                            ++addedKicks;
                            // The added kick also keeps the count from the library record,
                            // although its ratchet flag was checked to be off just above.
                            EXPECT_EQ(e.ratchetCount, 3);
                        }
                    }
                }
                if (barDiffers(source, out, b, { hatTrack, openHatTrack }))
                {
                    ++hatBars;
                    for (const auto& e : eventsInBar(out[openHatTrack], b))
                    {
                        // One comparison covers both directions: the hit on first + 10 must keep
                        // its ratchet, and any other open hat, including the added one that the
                        // library stores with a ratchet, must have none.
                        EXPECT_EQ(e.ratchet, e.step == first + 10) << "seed " << seed << " step " << e.step;
                        addedOpenHats += e.step == first + 6 ? 1 : 0;
                    }
                }
            }
        }

    // The checks above sit behind conditions and could pass without ever running. These counters
    // prove that both groups changed and that both library hits were really used.
    EXPECT_GT(drumBars, 0);
    EXPECT_GT(hatBars, 0);
    EXPECT_GT(addedKicks, 0);
    EXPECT_GT(addedOpenHats, 0);
}

TEST_F(BeatVariation, VariedHatRunsAreShapedUnlessTheGenreKeepsRegularHats)
{
    BeatLibrary hatLibrary;
    // The record's velocity of 40 should not appear in the result, as the added hit takes its
    // level from the track it joins.
    hatLibrary.variations[(size_t) variationListIndex(1, hatsGroup)].push_back(
        { { libraryHit(hatTrack, 1, 40) }, {}, false, 0, 0, 1 });
    const GeneratorWorkspace hatWorkspace { &hatLibrary };

    BeatTracks source;
    // Hats on every even step at one velocity leave step 1 of each bar free and make the median
    // exactly 100.
    for (int step = 0; step < kNumSteps; step += 2)
        source[hatTrack].push_back(hit(step, 100));

    struct Case
    {
        int hatInterval;
        int addedVelocity; // the added hit takes the track's median velocity, 100
    };
    // With interval 0 the hit added between steps 0 and 2 is shaped down from 100 to 66; with
    // interval 4 it stays at 100.
    for (const auto& c : { Case { 0, 66 }, Case { 4, 100 } })
    {
        int added = 0;
        for (unsigned seed = 0; seed < 10; ++seed)
        {
            auto settings = houseSettings(2);
            settings.hatInterval = c.hatInterval;
            std::mt19937 rng(seed);

            const auto out = varyBeat(hatWorkspace, source, settings, rng);

            // Hits on even steps come from the source and must stay at 100 in both cases, so
            // shaping may touch only the added hit.
            for (const auto& e : out[hatTrack])
                if (e.step % kStepsPerBar == 1)
                {
                    ++added;
                    EXPECT_EQ(e.velocity, c.addedVelocity) << "interval " << c.hatInterval << ", step " << e.step;
                }
                else if (e.step % 2 == 0)
                {
                    EXPECT_EQ(e.velocity, 100) << "interval " << c.hatInterval << ", step " << e.step;
                }
        }
        EXPECT_GT(added, 0) << "interval " << c.hatInterval;
    }
}

TEST_F(BeatVariation, GenreRulesHoldOnEveryResult)
{
    struct Case
    {
        const char* name;
        int genre;
        int density; // ordinal of the source beat
        // Changes the settings from houseSettings in place, so a row sets only what its genre
        // needs.
        std::function<void(VariationSettings&)> settings;
        std::function<void(const BeatTracks& source, const BeatTracks& out, const std::string& what)> check;
    };
    // Builds a settings function for a given interval. The inner lambda captures the interval by
    // value because it runs long after this call has returned.
    const auto hipHop = [](int hatInterval) {
        return [hatInterval](VariationSettings& s) {
            s.groupGenre.fill(0);
            s.hatInterval = hatInterval;
            s.allowOpenHat = false;
            s.avoidFourOnTheFloor = true;
            s.maxSnareRun = 8;
            s.dropBeatThreeKicks = true;
        };
    };
    const Case cases[] = {
        { "Hip-Hop Low keeps every source hat on a quarter step", 0, 0, hipHop(4),
          [](const auto& source, const auto& out, const auto& what) {
              for (const auto& e : source[hatTrack])
                  if (e.step % 4 == 0)
                      EXPECT_TRUE(hasHitOn(out[hatTrack], e.step)) << what << ": hat " << e.step;
          } },
        { "Hip-Hop adds no open hat and no kick under a beat-three snare", 0, 2, hipHop(1),
          [](const auto& source, const auto& out, const auto& what) {
              for (const auto& e : out[openHatTrack])
                  EXPECT_TRUE(hasHitOn(source[openHatTrack], e.step)) << what << ": open hat " << e.step;
              // Step 8 of a bar is beat three, for instance step 24 in bar 1. A kick there
              // together with a snare is accepted only if the source already had that kick.
              for (const auto& e : out[kickTrack])
                  if (e.step % 16 == 8 && hasHitOn(out[snareTrack], e.step))
                      EXPECT_TRUE(hasHitOn(source[kickTrack], e.step)) << what << ": kick " << e.step;
          } },
        { "Drum'n'Bass keeps every source kick and the loud snares", 5, 1,
          [](VariationSettings& s) {
              s.groupGenre.fill(5);
              s.hatInterval = 2;
              s.allowOpenHat = false;
              s.dropBeatThreeKicks = true;
              s.keepBreakbeat = true;
          },
          [](const auto& source, const auto& out, const auto& what) {
              for (const auto& e : source[kickTrack])
                  EXPECT_TRUE(hasHitOn(out[kickTrack], e.step)) << what << ": kick " << e.step;
              // The lower bound of 1 keeps the threshold above zero. With a peak of 100, every
              // source snare from velocity 60 up must survive, while quieter ones may go.
              const auto peak = std::max(1, highestVelocity(source[snareTrack]));
              for (const auto& e : source[snareTrack])
                  if (e.velocity >= 0.6 * peak)
                      EXPECT_TRUE(hasHitOn(out[snareTrack], e.step)) << what << ": snare " << e.step;
          } },
        { "every varied track keeps the track rules when its source did", 1, 2, [](VariationSettings&) {},
          [](const auto& source, const auto& out, const auto& what) {
              // Tracks whose source already breaks the rules are skipped, since the variation only
              // has to preserve an acceptable state.
              for (int t = 0; t < kNumTracks; ++t)
                  if (isTrackAcceptable(t, source[(size_t) t]))
                      EXPECT_TRUE(isTrackAcceptable(t, out[(size_t) t])) << what << ": track " << t;
          } },
    };

    for (const auto& c : cases)
        for (unsigned seed = 0; seed < 25; ++seed)
            for (const auto amount : { 0, 1, 2, 3 })
            {
                const auto source = coverageBeat(c.genre, c.density, (int) seed % 3, seed);
                auto settings = houseSettings(amount);
                c.settings(settings);
                // Amounts stay below 7, so each pair of seed and amount gets a generator seed of
                // its own; seed 2 with amount 3 gives 17.
                std::mt19937 rng(seed * 7 + (unsigned) amount);

                const auto out = varyBeat(workspace, source, settings, rng);

                c.check(source, out,
                        std::string(c.name) + ", seed " + std::to_string(seed) + ", amount " + std::to_string(amount));
            }
}

TEST_F(BeatVariation, VaryBeatReturnsTheFirstAttemptThatDiffersOrTheFourth)
{
    auto quietSource = coverageBeat(1, 1, 1, 3);
    // Only bars 0 and 1 play, so a range of bars 4..7 has nothing to vary.
    for (auto& events : quietSource)
        events.erase(std::remove_if(events.begin(), events.end(), [](const auto& e) { return e.step >= 32; }),
                     events.end());

    struct Case
    {
        const char* name;
        BeatTracks source;
        VariationSettings settings;
        bool equalsSource;
    };
    auto allHeld = houseSettings(2);
    allHeld.heldTracks.fill(true);
    // The first two rows share source and amount, so the held flags alone decide whether the
    // result may differ.
    const Case cases[] = {
        { "a beat to vary", coverageBeat(1, 2, 1, 8), houseSettings(2), false },
        { "every track held", coverageBeat(1, 2, 1, 8), allHeld, true },
        { "no events in the range", quietSource, houseSettings(3, 4, 4), true },
    };

    for (const auto& c : cases)
        for (unsigned seed = 0; seed < 10; ++seed)
        {
            // Two generators start from the same seed: one is used by varyBeat, the other replays
            // the expected attempts.
            std::mt19937 rng(seed);
            std::mt19937 reference(seed);

            const auto out = varyBeat(workspace, c.source, c.settings, rng);

            BeatTracks expected;
            // The reference generator is not reseeded between attempts, so each one continues the
            // same stream. If none differs from the source, expected ends up holding the fourth.
            for (int attempt = 0; attempt < 4; ++attempt)
            {
                expected = generateVariation(workspace, c.source, c.settings, reference);
                if (expected != c.source)
                    break;
            }
            EXPECT_EQ(out, expected) << c.name << ", seed " << seed;
            // Equal next numbers show that varyBeat left its generator where the replay did, so
            // extra attempts that draw numbers would be noticed even when the beats match.
            EXPECT_EQ(rng(), reference()) << c.name << ", seed " << seed;
            EXPECT_EQ(out == c.source, c.equalsSource) << c.name << ", seed " << seed;
        }
}
} // namespace
} // namespace quillon
