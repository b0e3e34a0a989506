/*
 * Checks how kick tracks are filled out for techno and house without ever leaving five kicks on
 * consecutive steps. One pass puts a kick on each quarter and thins runs that become too long. The
 * others add a short lead-in before the middle or the end, choosing a figure by a draw and moving
 * on to the next when it would make such a run. Seeds are either searched for, to force a draw, or
 * swept, to collect the possible outcomes.
 */
#include <gtest/gtest.h>

#include <set>

#include "LibraryRecordPrinters.h"
#include "generator/KickStages.h"
#include "patterns/RandomDraws.h"
#include "generator/TrackRules.h"
#include "model/GeneratorVocabulary.h"
#include "support/EventBuilders.h"

namespace quillon
{
namespace
{
using test::hitsAt;
using test::velocitiesOf;

std::vector<int> quarterSteps()
{
    std::vector<int> steps;
    for (int s = 0; s < kNumSteps; s += 4)
        steps.push_back(s);
    return steps;
}

// Quarters are filled before runs are judged: hits on 5, 6 and 7 become 4 to 8, five in a row, and
// 7 is dropped. Quarter kicks are not the ones removed, so the beat stays whole.
TEST(TechnoKick, FillsEveryQuarterAndBreaksRunsOfFiveAtTheirLastOffbeat)
{
    struct Case
    {
        const char* name;
        BeatEventList kick;
        std::vector<int> expectedSteps; // besides the quarter steps
        int expectedVelocity;
    };
    auto loud = hitsAt({ 4, 5, 6, 7 }, 90);
    // Index 2 is step 6, so the loudest kick is neither the first nor the last, and added quarters
    // must take 110 from it.
    loud[2].velocity = 110;

    const Case cases[] {
        { "empty kick", {}, {}, 100 },
        { "hits on 5, 6, 7 lose 7", hitsAt({ 5, 6, 7 }, 80), { 5, 6 }, 80 },
        { "the rule repeats until no run remains", hitsAt({ 5, 6, 7, 9, 10, 11 }, 80), { 5, 6, 9, 10 }, 80 },
        { "a run of four is kept", hitsAt({ 6, 7 }, 80), { 6, 7 }, 80 },
        { "new kicks are as loud as the loudest", loud, { 5, 6 }, 110 },
    };

    for (const auto& c : cases)
    {
        auto kick = c.kick;
        applyTechnoKick(kick);

        std::set<int> expected(c.expectedSteps.begin(), c.expectedSteps.end());
        for (auto s : quarterSteps())
            expected.insert(s);

        const auto steps = stepsOf(kick);
        EXPECT_EQ(std::set<int>(steps.begin(), steps.end()), expected) << c.name;
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end())) << c.name;
        EXPECT_FALSE(hasKickRunOfFive(steps)) << c.name;

        // The kicks on steps 4 to 7 may keep their own velocities, so only later steps are
        // compared, where the loud case has nothing but added kicks.
        for (const auto& e : kick)
            if (e.step >= 8)
                EXPECT_EQ(e.velocity, c.expectedVelocity) << c.name << " step " << e.step;
    }
}

// A figure lists offsets from the start of the range, so { 2, 3 } from step 60 gives 62 and 63.
// With kicks on 64 to 66 that would make five in a row, so the search wraps from the third figure
// to the first and adds 62 alone.
TEST(KickPickup, TriesTheFiguresFromTheDrawnOneAndSkipsThoseThatMakeARun)
{
    const std::vector<KickPickupFigure> figures { { 2 }, { 3 }, { 2, 3 } };
    const std::vector<KickPickupFigure> onlyPair { { 2, 3 }, { 2, 3 } };

    struct Case
    {
        const char* name;
        // Held by reference, so the figure lists have to outlive the cases.
        const std::vector<KickPickupFigure>& figures;
        std::vector<int> kick;
        int drawn; // figure index the engine yields first
        std::vector<int> added; // steps the pickup adds
    };
    const Case cases[] {
        { "first figure", figures, { 0, 60 }, 0, { 62 } },
        { "third figure", figures, { 0, 60 }, 2, { 62, 63 } },
        { "a figure that makes five in a row is passed over for the next", figures, { 0, 64, 65, 66 }, 2, { 62 } },
        { "an offbeat kick in the range blocks the pickup", figures, { 0, 61 }, 0, {} },
        { "a kick past the range does not block it", figures, { 0, 65 }, 1, { 63 } },
        { "when every figure makes a run nothing is added", onlyPair, { 0, 64, 65, 66 }, 1, {} },
    };

    for (const auto& c : cases)
    {
        // Find a seed whose first draw gives the wanted figure.
        unsigned seed = 1;
        for (;; ++seed)
        {
            std::mt19937 probe(seed);
            if ((int) drawIndex(probe, c.figures.size()) == c.drawn)
                break;
        }

        auto kick = hitsAt(c.kick);
        // The probe has already used up its first draw, so a new engine with the same seed is
        // needed to repeat it. This works only while the pickup's first draw is a drawIndex over
        // the same number of figures.
        std::mt19937 rng(seed);
        addKickPickup(rng, kick, 77, 60, 64, c.figures);

        auto expected = c.kick;
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(stepsOf(kick), expected) << c.name;

        for (const auto& e : kick)
            if (std::find(c.added.begin(), c.added.end(), e.step) != c.added.end())
                EXPECT_EQ(e.velocity, 77) << c.name;
    }
}

TEST(KickPickup, HouseAndTechnoPickupsLeadIntoTheMiddleAndTheEnd)
{
    std::set<int> middle, end;
    for (unsigned seed = 0; seed < 200; ++seed)
    {
        auto kick = hitsAt(quarterSteps(), 120);
        std::mt19937 rng(seed);
        addHouseKickPickups(kick, rng);

        EXPECT_FALSE(hasKickRunOfFive(stepsOf(kick)));
        for (const auto& e : kick)
            if (e.step % 4 != 0)
            {
                EXPECT_EQ(e.velocity, 96) << "four fifths of the loudest kick";
                (e.step < 64 ? middle : end).insert(e.step);
            }
    }

    EXPECT_EQ(middle, (std::set<int> { 62, 63 }));
    // Counted from step 120, the long figures give 123 and 126, 122 and 126, or 123, 126 and 127,
    // which together make this set.
    EXPECT_EQ(end, (std::set<int> { 122, 123, 126, 127 }))
        << "the long figures reach back to 122, the short ones do not";
}

TEST(KickPickup, FigureTablesAreTheShortAndLongLeadIns)
{
    EXPECT_EQ(kShortKickPickups(), (std::vector<KickPickupFigure> { { 2 }, { 3 }, { 2, 3 } }));
    EXPECT_EQ(kLongKickPickups(), (std::vector<KickPickupFigure> { { 3, 6 }, { 2, 6 }, { 3, 6, 7 } }));
}
} // namespace
} // namespace quillon
