/*
 * Checks fxRecurrencePeriod in two ways: a table fixes the period and the use of the random engine
 * for given inputs, and a count over many seeds confirms how often the short period turns up.
 * Where the draw would decide the period, the table uses a chance of 0 or 1, so its rows hold for
 * each seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "patterns/FXRecurrencePeriod.h"

namespace quillon
{
namespace
{
TEST(FXRecurrencePeriod, PeriodsFitTheWindowAtLeastTwice)
{
    struct Case
    {
        int level;
        int units;
        double shortChance;
        int period;
        int draws; // engine outputs used
    };
    // At level 1 the period starts from half the units, and at level 2 without the short period
    // from a quarter: 16 units give 8 and 4. A single unit gives 0, because no period fits into it
    // twice.
    const Case cases[] = {
        { 0, 8, 0.3, 0, 0 },  { 0, 1, 0.3, 0, 0 }, { 1, 8, 0.3, 4, 0 },  { 1, 4, 0.3, 2, 0 },
        { 1, 2, 0.3, 1, 0 },  { 1, 1, 0.3, 0, 0 }, { 2, 8, 1.0, 1, 2 }, // short always
        { 2, 8, 0.0, 2, 2 }, // never short
        { 2, 4, 1.0, 1, 2 },  { 2, 4, 0.0, 1, 2 }, { 2, 2, 0.0, 1, 2 },  { 2, 1, 0.0, 0, 2 },
        { 2, 1, 1.0, 0, 2 },  { 3, 1, 0.3, 0, 2 }, { 1, 16, 0.3, 8, 0 }, { 1, 12, 0.3, 6, 0 },
        { 1, 10, 0.3, 5, 0 }, { 1, 9, 0.3, 1, 0 }, // 4, then 2, then 1 divides
        { 1, 7, 0.3, 1, 0 }, // 3 does not divide: halved once and kept
        { 1, 6, 0.3, 3, 0 },  { 1, 0, 0.3, 0, 0 }, { 2, 16, 0.0, 4, 2 },
    };

    for (const auto& c : cases)
    {
        for (unsigned seed = 0; seed < 10; ++seed)
        {
            SCOPED_TRACE(::testing::Message() << "level " << c.level << " units " << c.units << " shortChance "
                                              << c.shortChance << " seed " << seed);
            std::mt19937 gen(seed);
            std::mt19937 reference(seed);
            reference.discard((unsigned long long) c.draws);

            EXPECT_EQ(fxRecurrencePeriod(c.level, c.units, gen, c.shortChance), c.period);
            // Engines are equal when their states are, so this fixes the number of outputs drawn,
            // even where the period is 0.
            EXPECT_TRUE(gen == reference);
        }
    }
}

TEST(FXRecurrencePeriod, ShortPeriodsTurnUpAtTheirChance)
{
    int shortOnes = 0;
    std::set<int> seen;
    constexpr int runs = 4000;
    for (unsigned seed = 0; seed < runs; ++seed)
    {
        std::mt19937 gen(seed);
        const int period = fxRecurrencePeriod(2, 8, gen, 0.3);
        seen.insert(period);
        shortOnes += period == 1 ? 1 : 0;
    }

    EXPECT_EQ(seen, (std::set<int> { 1, 2 }));
    // The share of 4000 runs has a standard deviation of about 0.007, the root of 0.3 * 0.7 /
    // 4000, so 0.03 allows about four of them.
    EXPECT_NEAR((double) shortOnes / runs, 0.3, 0.03);
}
} // namespace
} // namespace quillon
