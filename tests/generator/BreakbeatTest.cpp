/*
 * Runs applyBreakbeat with many seeds and checks the shape of the eight bars it writes. The
 * breakbeat helper prepares the tracks, checks what the grid cannot show and returns one Bar of
 * kick and snare velocities per bar. The tests then take bar 0 as the base and compare the later
 * bars with it, one tension level at a time. Where the outcome is random, the variants met across
 * all seeds are collected and compared with the full expected set.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "generator/Breakbeat.h"
#include "generator/TrackRules.h"
#include "model/GeneratorVocabulary.h"
#include "support/EventBuilders.h"

namespace quillon
{
namespace
{
// Velocities per bar and step, 0 where nothing plays.
struct Bar
{
    std::array<int, kStepsPerBar> kick {};
    std::array<int, kStepsPerBar> snare {};

    bool operator==(const Bar& other) const { return kick == other.kick && snare == other.snare; }
    bool operator!=(const Bar& other) const { return ! (*this == other); }
};

// Quotient and remainder of the step pick the bar and the slot, so step 30 lands in bar 1 on slot
// 14. Steps must lie inside the beat because the index is not checked, and a second event on the
// same step overwrites the first.
std::array<Bar, kNumBars> barsOf(const BeatTracks& out)
{
    std::array<Bar, kNumBars> bars;
    for (const auto& e : out[kickTrack])
        bars[(size_t) e.step / kStepsPerBar].kick[(size_t) e.step % kStepsPerBar] = e.velocity;
    for (const auto& e : out[snareTrack])
        bars[(size_t) e.step / kStepsPerBar].snare[(size_t) e.step % kStepsPerBar] = e.velocity;
    return bars;
}

// Each pair is a step within the bar and its velocity; steps not named stay at 0, meaning silent.
Bar barOf(std::initializer_list<std::pair<int, int>> kicks, std::initializer_list<std::pair<int, int>> snares)
{
    Bar bar;
    for (const auto& [s, v] : kicks)
        bar.kick[(size_t) s] = v;
    for (const auto& [s, v] : snares)
        bar.snare[(size_t) s] = v;
    return bar;
}

std::array<Bar, kNumBars> breakbeat(int breakbeatClass, int tension, unsigned seed)
{
    BeatTracks out;
    // These hits are there to be replaced. If any survived, bar 0 would no longer match a template
    // in the tests below.
    out[kickTrack] = test::hitsAt({ 1, 2, 3 });
    out[snareTrack] = test::hitsAt({ 5 });
    std::mt19937 rng(seed);
    applyBreakbeat(out, breakbeatClass, tension, rng);

    for (const auto t : { kickTrack, snareTrack })
    {
        // Order and ratchets are lost once events become Bars, so they are checked here, for every
        // test that uses this helper.
        const auto steps = stepsOf(out[(size_t) t]);
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
        for (const auto& e : out[(size_t) t])
            EXPECT_FALSE(e.ratchet);
    }
    return barsOf(out);
}

std::vector<int> stepsIn(const std::array<int, kStepsPerBar>& velocities)
{
    std::vector<int> steps;
    for (int s = 0; s < kStepsPerBar; ++s)
        if (velocities[(size_t) s] > 0)
            steps.push_back(s);
    return steps;
}

TEST(Breakbeat, TemplatesAreTheSevenOneBarBeats)
{
    // A spot check of single fields. Ghosts and ghostCandidates are separate lists: template 4
    // offers steps 7 and 15 as candidates, while template 6 has its ghosts fixed on 7, 9 and 15.
    const auto& t = kBreakbeatTemplates();
    EXPECT_EQ(t[0].kicks, (std::vector<int> { 0, 10 }));
    EXPECT_EQ(t[1].snares, (std::vector<int> { 8 }));
    EXPECT_EQ(t[4].ghostCandidates, (std::vector<int> { 7, 15 }));
    EXPECT_EQ(t[6].kicks, (std::vector<int> { 0, 2, 10, 11 }));
    EXPECT_EQ(t[6].ghosts, (std::vector<int> { 7, 9, 15 }));
}

TEST(Breakbeat, LowTensionRepeatsTheTemplateAndAddsAKickToTheLastBar)
{
    const auto templateZero = barOf({ { 0, 100 }, { 10, 100 } }, { { 4, 100 }, { 12, 100 } });
    const auto templateOne = barOf({ { 0, 100 } }, { { 8, 100 } });
    std::map<bool, int> seen; // template zero or one

    for (unsigned seed = 0; seed < 60; ++seed)
    {
        const auto bars = breakbeat(0, 0, seed);
        const auto& base = bars[0];
        // Everything below is measured against bar 0, so the test stops here if that bar matches
        // neither template.
        ASSERT_TRUE(base == templateZero || base == templateOne) << seed;
        ++seen[base == templateZero];

        for (int b = 0; b < kNumBars - 1; ++b)
            EXPECT_EQ(bars[(size_t) b], base) << seed << " bar " << b;

        // The last bar is the base plus one kick on slot 14, which is step 126 of the beat.
        // Comparing whole bars also rules out any other change.
        auto last = base;
        last.kick[14] = 100;
        EXPECT_EQ(bars[7], last) << seed;
    }

    // Only the order of the two counts is tested, not the exact share, which 60 seeds could not
    // pin down.
    EXPECT_GT(seen[true], seen[false]) << "template one comes a quarter of the time";
    EXPECT_GT(seen[false], 0);
}

TEST(Breakbeat, TemplateFiveKeepsItsGhostNotesAtEveryTension)
{
    int templateFive = 0;
    for (int tension = 0; tension < 3; ++tension)
        for (unsigned seed = 0; seed < 30; ++seed)
        {
            const auto bars = breakbeat(2, tension, seed);
            // The kick pattern is what identifies the template here; seeds that drew another one
            // are skipped, and the counter after the loops makes sure some remained.
            if (stepsIn(bars[0].kick) != std::vector<int> { 0, 10 })
                continue;

            ++templateFive;
            // Only the even bars are checked, since the odd ones are where variants, fills and
            // endings go.
            for (const auto b : { 0, 2, 4, 6 })
            {
                EXPECT_EQ(bars[(size_t) b].snare[7], 40) << "tension " << tension << " bar " << b;
                EXPECT_EQ(bars[(size_t) b].snare[9], 40) << "tension " << tension << " bar " << b;
            }
        }

    EXPECT_GT(templateFive, 0);
}

TEST(Breakbeat, MidTensionVariesBarsTwoAndSixAndEndsInGhostsAndARoll)
{
    std::set<std::string> variants;

    for (unsigned seed = 0; seed < 200; ++seed)
    {
        const auto bars = breakbeat(0, 1, seed);
        const auto& base = bars[0];
        // Class 0 yields template zero or one, and only template one has its single kick on step
        // 0.
        const bool isTemplateOne = stepsIn(base.kick) == std::vector<int> { 0 };

        EXPECT_EQ(bars[1], bars[5]) << seed << ": both varied bars are the same variant";
        for (const auto b : { 2, 4, 6 })
            EXPECT_EQ(bars[(size_t) b], base) << seed;

        // Bar four: ghost notes where the base has no kick.
        EXPECT_EQ(bars[3].snare[14], 40) << seed;
        EXPECT_EQ(bars[3].snare[15], 56) << seed;

        // Bar eight: the snare roll and no kicks under it.
        for (int s = 12; s < 16; ++s)
        {
            EXPECT_EQ(bars[7].kick[(size_t) s], 0) << seed;
            // The roll never lowers a snare that is already louder: on step 12 template zero keeps
            // its 100, while template one, silent there, gets 50.
            EXPECT_EQ(bars[7].snare[(size_t) s],
                      std::max(base.snare[(size_t) s], std::array<int, 4> { 50, 60, 75, 90 }[(size_t) s - 12]))
                << seed;
        }

        if (isTemplateOne)
        {
            // Template one has one kick on 0 and one snare on 8, so each variant leaves a mark
            // that the base cannot have.
            const auto& v = bars[1];
            if (v.kick[14] == 100)
                variants.insert("kick on 14");
            else if (v.kick[6] == 100)
                variants.insert("kick on 6");
            else if (v.snare[7] == 100 && v.snare[8] == 0)
                variants.insert("snare one step early");
            else
                ADD_FAILURE() << seed << ": the variant bar differs in none of the three ways";
        }
    }

    EXPECT_EQ(variants, (std::set<std::string> { "kick on 14", "kick on 6", "snare one step early" }));
}

TEST(Breakbeat, HighTensionEndsBarEightInARollOrAccentsAndMayDisplaceASnare)
{
    std::set<std::string> endings;
    std::set<int> displacedBars;

    for (unsigned seed = 0; seed < 300; ++seed)
    {
        const auto bars = breakbeat(1, 2, seed); // templates 2..4, snares on 4 and 12
        const auto& base = bars[0];
        ASSERT_EQ(base.snare[12], 100) << seed;

        // Templates without ghost notes of their own get one on a free candidate step.
        const auto ghosts = std::count(base.snare.begin(), base.snare.end(), 40);
        // Velocity 40 marks a ghost note, so counting that value in the base bar counts its
        // ghosts.
        EXPECT_EQ(ghosts, 1) << seed;
        for (int s = 0; s < kStepsPerBar; ++s)
            if (base.snare[(size_t) s] == 40)
                EXPECT_TRUE(s == 7 || s == 9 || s == 15) << seed << " ghost on " << s;

        const auto& last = bars[7];
        // The roll's 75 and 90 would pass the accent thresholds too. What separates the two
        // endings is the kick: accents leave none from step 8 on. Because of this overlap the
        // accent test has to come first.
        if (stepsIn(last.kick).back() < 8 && last.snare[14] >= 70 && last.snare[15] >= 85)
            endings.insert("accents");
        else if (last.snare[12] == 100 && last.snare[13] == 60 && last.snare[14] == 75 && last.snare[15] == 90)
            endings.insert("roll");
        else
            ADD_FAILURE() << seed << ": bar eight ends neither way";

        for (int s = 12; s < 16; ++s)
            EXPECT_EQ(last.kick[(size_t) s], 0) << seed;

        // At most one of the varied bars has its last snare a step early beyond the variant.
        if (bars[1] != bars[5])
            for (const auto b : { 1, 5 })
                if (bars[(size_t) b].snare[11] == 100 && bars[(size_t) b].snare[12] == 0)
                    displacedBars.insert(b);
    }

    EXPECT_EQ(endings, (std::set<std::string> { "accents", "roll" }));
    // A displaced snare moves from step 12 to 11. It is counted only when bars 1 and 5 differ,
    // because a shift found in both would belong to their shared variant. Over 300 seeds each of
    // the two bars must have been hit.
    EXPECT_EQ(displacedBars, (std::set<int> { 1, 5 }));
}
} // namespace
} // namespace quillon
