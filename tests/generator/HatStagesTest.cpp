/*
 * Runs the hat stage on small hand-made tracks and checks the hats it leaves behind. Each test
 * builds settings, a pass and a seeded engine, calls applyHatStage and reads the tracks and the
 * pass afterwards. The settings choose between techno rows, accented hats, interval hats and
 * rolls, and hatPatternSet in the pass tells whether the hats count as written. Where the outcome
 * depends on chance, the tests either set the chance to 0 or 1 or collect results over many seeds.
 */
#include <gtest/gtest.h>

#include <set>

#include "generator/HatStages.h"
#include "generator/TrackRules.h"
#include "LibraryRecordPrinters.h"
#include "support/EventBuilders.h"

namespace quillon
{
namespace
{
using test::hitsAt;
using test::velocitiesOf;

GenerationSettings hatSettings(int tension)
{
    GenerationSettings settings;
    settings.trackSelected.fill(true);
    settings.tensionOrdinal = tension;
    return settings;
}

// The picks are indexed by pattern group, and -1 means that the group has no pattern. Drums and
// hats are picked here, toms and cymbals are not. An interval of 0 leaves interval hats off.
PatternPass withHats(int interval)
{
    PatternPass pass;
    pass.picks = { 0, 0, -1, -1 };
    pass.hatInterval = interval;
    return pass;
}

// The bar counts from 0, so bar 7 covers steps 112 to 127. The steps stay absolute, and callers
// take them modulo kStepsPerBar when they compare with a one-bar row.
std::vector<BeatEventV3> inBar(const BeatEventList& events, int bar)
{
    std::vector<BeatEventV3> hits;
    for (const auto& e : events)
        if (e.step / kStepsPerBar == bar)
            hits.push_back(e);
    return hits;
}

// The cases stay at tension 0, where no fill is added, so each of the bars must equal the same
// one-bar row.
TEST(HatStage, TechnoRowsRepeatOverEveryBarAndEndWithFillsByTension)
{
    struct Case
    {
        const char* name;
        int row;
        int tension;
        std::vector<int> hatsInBar0;
        std::vector<int> velocitiesInBar0;
        std::vector<int> openHatsInBar0;
    };
    const Case cases[] {
        { "open hats on the offbeats", 0, 0, {}, {}, { 2, 6, 10, 14 } },
        { "loud and soft hats",
          5,
          0,
          { 0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15 },
          { 100, 66, 66, 100, 66, 66, 100, 66, 66, 100, 66, 66 },
          {} },
        { "rows past the table play the last",
          20,
          0,
          { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 },
          { 66, 66, 100, 66, 66, 66, 100, 66, 66, 66, 100, 66, 66, 66, 100, 66 },
          {} },
    };

    for (const auto& c : cases)
    {
        BeatTracks out;
        // These hats are placed so that leftovers would show: row 0 expects no closed hats and has
        // no open hat on step 3, so the stage has to replace both tracks rather than add to them.
        out[hatTrack] = hitsAt({ 1, 5, 9 });
        out[openHatTrack] = hitsAt({ 3 });
        auto settings = hatSettings(c.tension);
        settings.technoHatRow = c.row;
        auto pass = withHats(0);
        std::mt19937 rng(1);
        applyHatStage(out, settings, pass, rng);

        EXPECT_TRUE(pass.hatPatternSet) << c.name;
        for (int bar = 0; bar < kNumBars; ++bar)
        {
            const auto hats = inBar(out[hatTrack], bar);
            std::vector<int> steps, velocities;
            for (const auto& e : hats)
            {
                steps.push_back(e.step % kStepsPerBar);
                velocities.push_back(e.velocity);
                EXPECT_FALSE(e.ratchet) << c.name << " bar " << bar;
            }
            EXPECT_EQ(steps, c.hatsInBar0) << c.name << " bar " << bar;
            EXPECT_EQ(velocities, c.velocitiesInBar0) << c.name << " bar " << bar;

            std::vector<int> openSteps;
            for (const auto& e : inBar(out[openHatTrack], bar))
                openSteps.push_back(e.step % kStepsPerBar);
            EXPECT_EQ(openSteps, c.openHatsInBar0) << c.name << " bar " << bar;
        }
    }
}

// Tension decides which bars get a fill: none at 0, bar eight at 1, and at 2 bar eight for certain
// with bar four by chance.
TEST(HatStage, TechnoFillsEndBarEightFromMidAndBarFourSometimesAtHigh)
{
    std::set<bool> barFourFilled;
    for (unsigned seed = 0; seed < 40; ++seed)
        for (int tension = 0; tension < 3; ++tension)
        {
            BeatTracks out;
            auto settings = hatSettings(tension);
            settings.technoHatRow = 0; // open hats on 2, 6, 10, 14
            auto pass = withHats(0);
            std::mt19937 rng(seed);
            applyHatStage(out, settings, pass, rng);

            // Step 14 holds an open hat, so only 12, 13 and 15 fill; 15 is ratcheted.
            const auto barEight = inBar(out[hatTrack], 7);
            // Bar eight starts at step 112, so its steps 12, 13 and 15 are 124, 125 and 127.
            if (tension == 0)
                EXPECT_TRUE(barEight.empty());
            else
                EXPECT_EQ(barEight, (std::vector<BeatEventV3> { test::hit(124, 100), test::hit(125, 66),
                                                                test::hit(127, 66, 0, true, 2) }));

            const bool filled = ! inBar(out[hatTrack], 3).empty();
            if (tension < 2)
                EXPECT_FALSE(filled);
            else
                barFourFilled.insert(filled);
        }

    // Both outcomes have to turn up within the 40 seeds, which shows that the bar four fill at
    // high tension is drawn and not fixed.
    EXPECT_EQ(barFourFilled, (std::set<bool> { false, true }));
}

// Hats already in the last quarter keep their velocity of 80, and only the gaps on 13 and 15 are
// filled at 66. The ratchet goes on 14 and 15 whether the hat there is old or new, so the hat on
// 14 gains it without getting softer.
TEST(HatStage, TechnoBarFillRatchetsTheHatsAlreadyThere)
{
    BeatEventList openHat;
    auto hat = hitsAt({ 12, 14 }, 80);
    addTechnoBarFill(openHat, hat, 66, 0);

    EXPECT_EQ(hat, (std::vector<BeatEventV3> { test::hit(12, 80), test::hit(13, 66), test::hit(14, 80, 0, true, 2),
                                               test::hit(15, 66, 0, true, 2) }));
}

// The hats on 3 and 5 give way to one hat per interval over the whole pattern, for example 64 hats
// at interval 2. Loudness alternates by the hat's position in the list, not by its step, so at
// interval 4 the soft hats fall on 4, 12, 20 and so on.
TEST(HatStage, AccentedHatsAlternateAndRatchetBarEndsByChance)
{
    struct Case
    {
        const char* name;
        int interval;
        double ratchetChance;
    };
    const Case cases[] { { "interval 2", 2, 0.0 },
                         { "interval 1", 1, 0.0 },
                         { "every bar end ratcheted", 1, 1.0 },
                         { "interval 4 ratchets nothing past step 12", 4, 1.0 } };

    for (const auto& c : cases)
    {
        BeatTracks out;
        out[hatTrack] = hitsAt({ 3, 5 });
        auto settings = hatSettings(0);
        settings.accentedHats = true;
        settings.hatBarEndRatchetChance = c.ratchetChance;
        auto pass = withHats(c.interval);
        std::mt19937 rng(3);
        applyHatStage(out, settings, pass, rng);

        EXPECT_TRUE(pass.hatPatternSet) << c.name;
        ASSERT_EQ(out[hatTrack].size(), (size_t) (kNumSteps / c.interval)) << c.name;
        for (size_t k = 0; k < out[hatTrack].size(); ++k)
        {
            const auto& e = out[hatTrack][k];
            EXPECT_EQ(e.step, (int) k * c.interval) << c.name;
            EXPECT_EQ(e.velocity, k % 2 == 0 ? 100 : 66) << c.name;
            // Only steps 14 and 15 of a bar can be ratcheted. At interval 4 the last hat of a bar
            // is on step 12, so even a chance of 1 changes nothing.
            EXPECT_EQ(e.ratchet, c.ratchetChance > 0 && e.step % kStepsPerBar >= 14) << c.name << " step " << e.step;
        }
    }
}

// Two hats at interval 1 grow to one on each step, with 66 on the odd steps between the loud ones.
// Unlike the techno and accented paths, this one leaves hatPatternSet false, so later stages may
// still change the hats.
TEST(HatStage, IntervalHatsInterpolateAndLeaveThePatternOpen)
{
    BeatTracks out;
    out[hatTrack] = hitsAt({ 0, 4 }, 100);
    auto pass = withHats(1);
    std::mt19937 rng(1);
    applyHatStage(out, hatSettings(0), pass, rng);

    EXPECT_FALSE(pass.hatPatternSet);
    ASSERT_EQ(out[hatTrack].size(), (size_t) kNumSteps);
    const auto velocities = velocitiesOf(out[hatTrack]);
    EXPECT_EQ(std::vector<int>(velocities.begin(), velocities.begin() + 6),
              (std::vector<int> { 100, 66, 100, 66, 100, 66 }));
}

// The rolls fill the last four steps of bars four and eight. Both chances are 1, so each seed
// rolls in both places and only the ratchet count is left to luck.
TEST(HatStage, RollRatchetCountsRiseToThreeOnlyAtHighTension)
{
    for (int tension = 0; tension < 3; ++tension)
    {
        std::set<int> counts;
        for (unsigned seed = 0; seed < 100; ++seed)
        {
            BeatTracks out;
            out[hatTrack] = hitsAt({ 0, 8 });
            auto settings = hatSettings(tension);
            settings.hatEndRollChance = 1.0;
            settings.hatMidRollChance = 1.0;
            auto pass = withHats(0);
            std::mt19937 rng(seed);
            applyHatStage(out, settings, pass, rng);

            for (const auto first : { 60, 124 })
                for (int s = first; s < first + 4; ++s)
                {
                    const auto it = std::find_if(out[hatTrack].begin(), out[hatTrack].end(),
                                                 [s](const BeatEventV3& e) { return e.step == s; });
                    ASSERT_NE(it, out[hatTrack].end()) << s;
                    EXPECT_TRUE(it->ratchet);
                    counts.insert(it->ratchetCount);
                }
        }

        // Counts are pooled over 100 seeds, so high tension must show both 2 and 3, while a single
        // 3 at a lower tension fails the test.
        EXPECT_EQ(counts, tension == 2 ? (std::set<int> { 2, 3 }) : (std::set<int> { 2 })) << "tension " << tension;
    }
}

// The middle roll depends on the end chance: with that at 0 nothing rolls, although the middle
// chance is 1.
TEST(HatStage, NoRollsWithoutAHatPatternOrWithoutTheEndChance)
{
    struct Case
    {
        const char* name;
        int hatPick;
        double endChance;
    };
    const Case cases[] { { "no hat pattern", -1, 1.0 }, { "no end chance", 0, 0.0 } };

    for (const auto& c : cases)
    {
        BeatTracks out;
        out[hatTrack] = hitsAt({ 0, 8 });
        auto settings = hatSettings(2);
        settings.hatEndRollChance = c.endChance;
        settings.hatMidRollChance = 1.0;
        auto pass = withHats(0);
        pass.picks[hatsGroup] = c.hatPick;
        std::mt19937 rng(1);
        // Comparing engines compares their whole state, so even one draw that left the hats
        // unchanged would be noticed. Such a draw would shift the results of whatever uses the
        // same engine next.
        const auto before = rng;
        applyHatStage(out, settings, pass, rng);

        EXPECT_EQ(out[hatTrack], hitsAt({ 0, 8 })) << c.name;
        EXPECT_EQ(rng, before) << c.name << ": nothing is drawn";
    }
}
} // namespace
} // namespace quillon
