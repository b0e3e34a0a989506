/*
 * Checks two shuffles that put bars in order of importance, one giving the numbers 1 to n and the
 * other the indices 0 to n - 1. The tests first fix which bars must come before which, then replay
 * the plain shuffle on a second engine with the same seed to see how ties are ordered and how many
 * draws were used. The rest shows that ties do vary with the seed and pins the ranking function
 * itself. Each run seeds its own engine, so no test depends on another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "patterns/RandomDraws.h"
#include "patterns/Shuffles.h"

namespace quillon
{
namespace
{
using Tiers = std::vector<std::set<int>>;

// Checks that values consists of the tiers in order, each tier in any order.
void expectTiers(const std::vector<int>& values, const Tiers& tiers)
{
    size_t pos = 0;
    for (const auto& tier : tiers)
    {
        // Keeps the iterators below inside values when the list is too short; the failure ends
        // this helper, not the calling test.
        ASSERT_LE(pos + tier.size(), values.size());
        // A duplicate shrinks the set and so fails: 2, 2 for the tier { 2, 6 } gives { 2 }.
        const std::set<int> got(values.begin() + (long) pos, values.begin() + (long) (pos + tier.size()));
        EXPECT_EQ(got, tier) << "tier starting at " << pos;
        pos += tier.size();
    }
    // Catches extra values after the last tier; with no tiers it demands an empty list.
    EXPECT_EQ(pos, values.size());
}

TEST(Shuffles, BarsComeInOrderOfImportanceWhateverTheSeed)
{
    struct Case
    {
        int n;
        bool byIndex;
        Tiers tiers;
    };
    // With n = 6 bar 6 leads as the last bar, then 4 (two factors of two), 2 (one) and the odd
    // bars. By index, 0 takes the lead instead.
    const Case cases[] = {
        { 8, false, { { 8 }, { 4 }, { 2, 6 }, { 1, 3, 5, 7 } } },
        { 4, false, { { 4 }, { 2 }, { 1, 3 } } },
        { 2, false, { { 2 }, { 1 } } },
        { 1, false, { { 1 } } },
        { 0, false, {} },
        { 6, false, { { 6 }, { 4 }, { 2 }, { 1, 3, 5 } } },
        { 8, true, { { 0 }, { 4 }, { 2, 6 }, { 1, 3, 5, 7 } } },
        { 4, true, { { 0 }, { 2 }, { 1, 3 } } },
        { 2, true, { { 0 }, { 1 } } },
        { 1, true, { { 0 } } },
        { 0, true, {} },
    };

    for (const auto& c : cases)
    {
        for (unsigned seed = 0; seed < 50; ++seed)
        {
            SCOPED_TRACE(::testing::Message() << "n " << c.n << (c.byIndex ? " by index" : "") << " seed " << seed);
            std::mt19937 gen(seed);
            expectTiers(c.byIndex ? shuffledIndexSequence(c.n, gen) : shuffledSequence(c.n, gen), c.tiers);
        }
    }
}

TEST(Shuffles, BarsOfEqualRankKeepTheOrderOfAForwardShuffle)
{
    for (const bool byIndex : { false, true })
    {
        for (const int n : { 1, 2, 3, 4, 5, 8 })
        {
            for (unsigned seed = 0; seed < 20; ++seed)
            {
                SCOPED_TRACE(::testing::Message() << "n " << n << " seed " << seed);
                std::mt19937 gen(seed);
                // Stands in for the caller's engine: it replays the same draws, so the two engines
                // can be compared afterwards.
                std::mt19937 reference(seed);

                const auto ranked = byIndex ? shuffledIndexSequence(n, gen) : shuffledSequence(n, gen);

                // The shuffle: position k swaps with k + j, j uniform in 0 .. n - 1 - k, one draw per
                // position but the last.
                std::vector<int> shuffled;
                for (int i = 0; i < n; ++i)
                    shuffled.push_back(byIndex ? i : i + 1);
                for (int k = 0; k + 1 < n; ++k)
                    std::swap(shuffled[(size_t) k], shuffled[(size_t) k + drawIndex(reference, (size_t) (n - k))]);

                // The sort takes no draws: the caller's engine goes on from the same state.
                EXPECT_TRUE(gen == reference);

                // Within a rank the ranked list keeps the shuffled order.
                const auto rankOf = [&](int v) {
                    // Index 0 gets the rank the last bar has in the other form. No index reaches n
                    // + 1, so no other value can score 100.
                    if (byIndex)
                        return v == 0 ? 100 : barImportance(v, n + 1);
                    return barImportance(v, n);
                };
                // Looks at pairs of equal rank and skips the rest; for n = 4 that is just bars 1
                // and 3.
                for (size_t a = 0; a < ranked.size(); ++a)
                    for (size_t b = a + 1; b < ranked.size(); ++b)
                        if (rankOf(ranked[a]) == rankOf(ranked[b]))
                        {
                            const auto posA = std::find(shuffled.begin(), shuffled.end(), ranked[a]);
                            const auto posB = std::find(shuffled.begin(), shuffled.end(), ranked[b]);
                            EXPECT_LT(posA, posB) << ranked[a] << " before " << ranked[b];
                        }
            }
        }
    }
}

TEST(Shuffles, EqualRanksDoComeInEitherOrder)
{
    std::set<std::vector<int>> seen;
    for (unsigned seed = 0; seed < 400; ++seed)
    {
        std::mt19937 gen(seed);
        const auto order = shuffledSequence(8, gen);
        // The first four places belong to 8, 4 and the pair 2 and 6, so the tail holds bars 1, 3,
        // 5 and 7, which have 4! = 24 orders.
        seen.insert({ order.begin() + 4, order.end() });
    }

    // All 24 orders of the odd bars turn up.
    EXPECT_EQ(seen.size(), 24u);
}

TEST(Shuffles, BarImportanceRanksTheLastBarFirstThenByPowersOfTwo)
{
    struct Case
    {
        int bar, bars, rank;
    };
    // The rank counts factors of two: 4 gives 2, 6 gives 1, 7 gives 0. Zero and negative bars give
    // 0, while 16, past the last of 8 bars, still gets 4.
    const Case cases[] = {
        { 8, 8, 100 }, { 4, 8, 2 },   { 2, 8, 1 }, { 6, 8, 1 },  { 1, 8, 0 },  { 7, 8, 0 },
        { 4, 4, 100 }, { 1, 1, 100 }, { 0, 8, 0 }, { -2, 8, 0 }, { 16, 8, 4 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(barImportance(c.bar, c.bars), c.rank) << "bar " << c.bar << " of " << c.bars;
}
} // namespace
} // namespace quillon
