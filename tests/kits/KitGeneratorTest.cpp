/*
 * Checks how a kit is drawn from a pool of sample files: which entries qualify for a category,
 * which packs cover enough categories to be chosen, and which file each track ends up with. The
 * tests build small pools by hand, setting each entry's pack, name match and tone, and call the
 * single steps first and then drawPoolPicks, which fills the tracks. Random draws use engines with
 * fixed seeds and are repeated, so the checks state what must hold across many draws rather than
 * one exact pick.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kits/KitGenerator.h"

namespace quillon::test
{
namespace
{
namespace gen = kitgenerator;

FolderPoolEntry entry(const std::string& path, int pack, bool byName = true, double tone = 0.0)
{
    return { path, pack, byName, tone };
}

// Packs 0, 1, 2 covering 8, 5 and 3 categories.
FolderPool coveragePool()
{
    FolderPool pool;
    pool.packCount = 3;
    pool.ready = true;
    for (int c = 0; c < 8; ++c)
        pool.lists[(size_t) c].push_back(entry("p0-" + std::to_string(c), 0));
    for (int c = 0; c < 5; ++c)
        pool.lists[(size_t) c].push_back(entry("p1-" + std::to_string(c), 1));
    for (int c = 0; c < 3; ++c)
        pool.lists[(size_t) c].push_back(entry("p2-" + std::to_string(c), 2));
    pool.lists[0].push_back(entry("stray", 7)); // a pack outside the count is ignored
    return pool;
}

const std::array<bool, kNumTracks> noLocks {};
} // namespace

TEST(KitGenerator, CandidatesPreferNameMatchesWithinThePack)
{
    const std::vector<FolderPoolEntry> list { entry("a", 0, false), entry("b", 1, true), entry("c", 1, false),
                                              entry("d", 0, true) };
    // Joins the paths in the order returned, so one string checks both which entries were kept and
    // their order.
    const auto paths = [](const std::vector<const FolderPoolEntry*>& found) {
        std::string text;
        for (const auto* e : found)
            text += e->path;
        return text;
    };
    // Pack -1 stands for any pack, so both name matches, b and d, remain. In pack 0 the name match
    // d pushes out a.
    EXPECT_EQ(paths(gen::pickPoolCandidates(list, -1)), "bd");
    EXPECT_EQ(paths(gen::pickPoolCandidates(list, 0)), "d");
    // With no name match in the pack, its other entries are used. The braced list lives until the
    // end of this statement, so paths reads the pointers while they are still valid; they must not
    // be stored.
    EXPECT_EQ(paths(gen::pickPoolCandidates({ entry("a", 0, false), entry("c", 0, false) }, 0)), "ac");
    EXPECT_EQ(paths(gen::pickPoolCandidates(list, 2)), "");
}

TEST(KitGenerator, PacksCoveringEightFiveAndThreeCategoriesGiveThresholdFour)
{
    const auto pool = coveragePool();
    EXPECT_EQ(gen::packCoverages(pool), std::vector<int>({ 8, 5, 3 }));
    EXPECT_EQ(gen::packThreshold({ 8, 5, 3 }), 4);
    // A best coverage of two, or no packs at all, still gives 3.
    EXPECT_EQ(gen::packThreshold({ 2, 1 }), 3);
    EXPECT_EQ(gen::packThreshold({}), 3);

    std::mt19937 engine(7);
    int chosen[3] {};
    for (int i = 0; i < 2000; ++i)
    {
        const int pack = gen::choosePack(pool, engine);
        ASSERT_TRUE(pack == 0 || pack == 1) << pack;
        ++chosen[pack];
    }
    // Both packs that reach the threshold have equal odds, so 2000 draws give about 1000 each.
    // Weighting by coverage, 8 to 5, would give pack 0 about 1231 and fail.
    EXPECT_NEAR(chosen[0], 1000, 120);

    FolderPool thin;
    thin.packCount = 2;
    thin.lists[0].push_back(entry("x", 0));
    EXPECT_EQ(gen::choosePack(thin, engine), -1) << "no pack covers three categories";
}

TEST(KitGenerator, SharedTomsSpreadDarkestToBrightest)
{
    // Three waiting tracks take the three kept toms in order; two take the first and the last.
    EXPECT_EQ(gen::sharedTomFor(0, 3, 3), 0);
    EXPECT_EQ(gen::sharedTomFor(1, 3, 3), 1);
    EXPECT_EQ(gen::sharedTomFor(2, 3, 3), 2);
    EXPECT_EQ(gen::sharedTomFor(0, 2, 3), 0);
    EXPECT_EQ(gen::sharedTomFor(1, 2, 3), 2);
    EXPECT_EQ(gen::sharedTomFor(0, 1, 3), 0);
    EXPECT_EQ(gen::sharedTomFor(2, 3, 1), 0);

    FolderPool pool;
    pool.packCount = 1;
    pool.ready = true;
    // The tones are listed out of order, so rising picks cannot come from list order.
    for (const double tone : { 0.4, -0.6, 0.1, 0.9, -0.2 })
        pool.lists[12].push_back(entry("tom" + std::to_string(tone), 0, true, tone));

    std::mt19937 engine(3);
    for (int run = 0; run < 200; ++run)
    {
        const auto picks = gen::drawPoolPicks(pool, false, noLocks, engine);
        ASSERT_TRUE(picks[6] && picks[7] && picks[8]);
        EXPECT_LT(picks[6]->tone, picks[7]->tone);
        EXPECT_LT(picks[7]->tone, picks[8]->tone);
    }

    // A sized tom is taken first; a locked track draws nothing.
    pool.lists[7].push_back(entry("mid", 0));
    auto locks = noLocks;
    locks[8] = true;
    const auto picks = gen::drawPoolPicks(pool, false, locks, engine);
    ASSERT_NE(picks[7], nullptr);
    EXPECT_EQ(picks[7]->path, "mid");
    EXPECT_EQ(picks[8], nullptr);
    ASSERT_NE(picks[6], nullptr);
    EXPECT_EQ(picks[0], nullptr) << "no kicks in the pool";
}

TEST(KitGenerator, OnePackDrawsFromTheChosenPackAndFallsBackToAnyPack)
{
    auto pool = coveragePool();
    // Left in, pack 2's three entries plus the ride would cover four categories, the threshold
    // found for coverages 8, 5 and 3, and it could be chosen too.
    for (auto& list : pool.lists)
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return e.pack == 2; }), list.end());
    pool.lists[9].push_back(entry("ride-from-2", 2)); // only pack 2, too thin to be chosen, has a ride
    std::mt19937 engine(11);
    for (int run = 0; run < 100; ++run)
    {
        const auto picks = gen::drawPoolPicks(pool, true, noLocks, engine);
        ASSERT_NE(picks[0], nullptr);
        const int pack = picks[0]->pack;
        ASSERT_TRUE(pack == 0 || pack == 1);
        // Stops at track 4 because pack 1 covers lists 0 to 4; later tracks may fall back to
        // another pack.
        for (int t = 1; t < 5; ++t)
            EXPECT_EQ(picks[(size_t) t]->pack, pack);
        ASSERT_NE(picks[9], nullptr);
        EXPECT_EQ(picks[9]->path, "ride-from-2");
    }
}
} // namespace quillon::test
