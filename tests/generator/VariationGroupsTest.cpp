/*
 * Tests how groups are picked for variation and how one bar of a group is then varied. Picks are
 * checked for their content, for the draws they take and, over many seeds, for their shares. The
 * bar tests give the library just the changes they need, build a context around a single bar, call
 * varyGroupBar, and read the phrase and the changed flags back from that context.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "patterns/RandomDraws.h"
#include "generator/VariationGroups.h"
#include "GeneratorFixtures.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
using test::barOf;
using test::libraryHit;

TEST(VariationGroups, PicksOnlyAllowedCandidatesWithoutRepeats)
{
    struct Case
    {
        std::vector<int> candidates;
        int count;
        bool allowToms;
        std::vector<int> expectedSorted;
    };
    // Group 2 is the toms and drops out when toms are not allowed. A count above the number of
    // groups left, such as 9 for three, takes them all.
    const Case cases[] = {
        { { 0, 1, 2, 3 }, 4, true, { 0, 1, 2, 3 } },
        { { 0, 1, 2, 3 }, 4, false, { 0, 1, 3 } },
        { { 0, 1, 2, 3 }, 9, false, { 0, 1, 3 } },
        { { 2 }, 1, false, {} },
        { { 2 }, 1, true, { 2 } },
        { { 1, 3 }, 0, true, {} },
        { {}, 2, true, {} },
    };

    for (const auto& c : cases)
        for (unsigned seed = 0; seed < 8; ++seed)
        {
            std::mt19937 rng(seed);
            std::mt19937 reference(seed);

            auto picked = pickVariationGroups(c.candidates, rng, c.count, c.allowToms);

            // One weighted draw over the groups left per pick (a list of one draws nothing in the
            // standard library's discrete distribution), none when nothing can be picked.
            for (size_t k = 0; k < picked.size(); ++k)
                drawWeighted(reference, std::vector<double>(c.expectedSorted.size() - k, 1.0));
            // Equal weights are enough for the replay, as the number of draws is what counts here.
            // Three picks replay lists of 3, 2 and 1 entries.
            EXPECT_EQ(rng(), reference()) << "count " << c.count;

            std::sort(picked.begin(), picked.end());
            EXPECT_EQ(picked, c.expectedSorted) << "count " << c.count << ", toms " << c.allowToms;
        }
}

TEST(VariationGroups, DrumsAreDrawnMostOftenAndTomsAndCymbalsLeast)
{
    std::map<int, int> firstPicks;
    constexpr int runs = 4000;
    for (unsigned seed = 0; seed < runs; ++seed)
    {
        std::mt19937 rng(seed);
        ++firstPicks[pickVariationGroups({ 0, 1, 2, 3 }, rng, 1, true).front()];
    }

    // Drums should come first in about 1600 of 4000 runs. The tolerance of 0.03, or 120 runs, is
    // nearly four standard deviations at that share, so chance alone is unlikely to exceed it.
    const double expected[] = { 0.4, 0.3, 0.15, 0.15 };
    for (int g = 0; g < 4; ++g)
        EXPECT_NEAR(firstPicks[g] / (double) runs, expected[g], 0.03) << "group " << g;
}

//==============================================================================
class VaryGroupBar : public ::testing::Test
{
protected:
    static constexpr int genre = 1;

    BeatLibrary library;
    VariationSettings settings;
    std::mt19937 rng { 5 };

    void addVariation(int group, std::vector<LibraryEvent> added, bool lateOnly)
    {
        library.variations[(size_t) variationListIndex(genre, group)].push_back(
            { std::move(added), {}, lateOnly, 0, 0, 1 });
    }

    // Puts the given bar into an otherwise untouched phrase and takes the record's track set from
    // that bar's hits.
    VariationContext contextWith(int group, int bar, const LibraryBar& current)
    {
        VariationContext context(library, settings, rng);
        auto& record = context.records[(size_t) group];
        record.genre = genre;
        record.dense = record.tension = -1;
        record.group = group;
        for (const auto& e : current)
            record.tracks.insert(e.track);
        context.phrase[(size_t) group][(size_t) bar] = current;
        return context;
    }
};

TEST_F(VaryGroupBar, ALateOnlySearchThatFindsNothingIsTriedWithoutLateOnly)
{
    // Toms have no built-in rules below level 2, so only the library's change can fit.
    addVariation(tomsGroup, { libraryHit(lowTomTrack, 2, 70) }, false);
    const auto current = barOf({ libraryHit(midTomTrack, 12, 60) });

    struct Case
    {
        int level;
        bool lateOnly;
    };
    // The added change is not marked late-only, so the first case reaches it through the second
    // search, while the second case finds it at once.
    for (const auto& c : { Case { 1, true }, Case { 1, false } })
    {
        auto context = contextWith(tomsGroup, 3, current);

        ASSERT_TRUE(varyGroupBar(context, tomsGroup, 3, c.level, 4, c.lateOnly)) << c.lateOnly;

        EXPECT_EQ(context.phrase[tomsGroup][3],
                  barOf({ libraryHit(lowTomTrack, 2, 70), libraryHit(midTomTrack, 12, 60) }));
        EXPECT_TRUE(context.changed[tomsGroup][3]);
        // One flag in the whole group: the repeated search must not mark other bars.
        EXPECT_EQ(std::count(context.changed[tomsGroup].begin(), context.changed[tomsGroup].end(), true), 1);
    }
}

TEST_F(VaryGroupBar, NothingThatFitsLeavesTheBarAndDrawsNothing)
{
    const auto current = barOf({ libraryHit(midTomTrack, 12, 60) });
    auto context = contextWith(tomsGroup, 7, current);
    std::mt19937 untouched(5);

    // No change was added to the library, and level 1 is below the built-in tom rules, so the
    // late-only search and its fallback both come up empty.
    EXPECT_FALSE(varyGroupBar(context, tomsGroup, 7, 1, 4, true));

    EXPECT_EQ(context.phrase[tomsGroup][7], current);
    EXPECT_FALSE(context.changed[tomsGroup][7]);
    EXPECT_EQ(rng(), untouched());
}

TEST_F(VaryGroupBar, HeldTracksAreNeverChanged)
{
    // The held kick rules out the first of these changes, so each seed must end with the added
    // snare on step 10. Both are marked late-only, yet a search without that limit accepts such
    // changes too.
    addVariation(drumsGroup, { libraryHit(kickTrack, 14) }, true);
    addVariation(drumsGroup, { libraryHit(snareTrack, 10) }, true);
    const auto current = barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 4), libraryHit(snareTrack, 12) });
    settings.heldTracks[kickTrack] = true;

    for (unsigned seed = 0; seed < 20; ++seed)
    {
        rng.seed(seed);
        auto context = contextWith(drumsGroup, 5, current);

        ASSERT_TRUE(varyGroupBar(context, drumsGroup, 5, 2, 4, false));

        EXPECT_EQ(context.phrase[drumsGroup][5], barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 4),
                                                         libraryHit(snareTrack, 10), libraryHit(snareTrack, 12) }))
            << "seed " << seed;
    }
}
} // namespace
} // namespace quillon
