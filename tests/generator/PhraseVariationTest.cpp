/*
 * Runs varyPhraseBar on phrases laid out from a test library and compares each result with a copy
 * taken before the call. Where random choices matter, a second engine with the same seed replays
 * the expected draws and the next number of both must agree, so the number and order of draws is
 * fixed here too. The tests cover which groups may join, how many changes a call may make, when a
 * record's end bar is swapped in, and what must survive.
 */
#include <gtest/gtest.h>

#include "generator/BarRules.h"
#include "generator/BarVariationCandidates.h"
#include "generator/PhraseAssembly.h"
#include "generator/PhraseVariation.h"
#include "patterns/RandomDraws.h"
#include "GeneratorFixtures.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
using namespace test::phraseRecord;
using test::picking;

class PhraseVariation : public test::PhraseLibraryTest
{};

TEST_F(PhraseVariation, TomsJoinOnlyOnTheLastBarOrWhenStrong)
{
    // Only the toms get a record, so whether they may join alone decides if the call changes
    // anything.
    const auto settings = picking(-1, -1, oneBarToms, -1);

    struct Case
    {
        int bar;
        int strength;
        bool varied;
    };
    // Bar 3 puts the threshold between strengths 4 and 5; the last bar, 7, lets the toms in even
    // at strength 1.
    const Case cases[] = { { 3, 3, false }, { 3, 4, false }, { 0, 2, false },
                           { 3, 5, true },  { 7, 3, true },  { 7, 1, true } };

    for (const auto& c : cases)
        for (unsigned seed = 0; seed < 16; ++seed)
        {
            auto phrase = layOutPhrase(library, settings);
            const auto before = phrase;
            std::mt19937 rng(seed);
            std::mt19937 untouched(seed);

            const auto changes = varyPhraseBar(workspace, settings, phrase, c.bar, 1, c.strength, false, true, rng);

            EXPECT_EQ(changes, c.varied ? 1 : 0) << "bar " << c.bar << " strength " << c.strength;
            for (int k = 0; k < kNumBars; ++k)
            {
                if (k != c.bar || ! c.varied)
                {
                    EXPECT_EQ(phrase[tomsGroup][(size_t) k], before[tomsGroup][(size_t) k]);
                }
            }

            if (! c.varied)
            {
                EXPECT_EQ(rng(), untouched()) << "no group is eligible, so nothing is drawn";
            }
        }
}

TEST_F(PhraseVariation, ChangesStayInTheBarAndWithinTheLimit)
{
    const auto settings = picking(twoBarDrums, twoBarHats, oneBarToms, twoBarCymbals);

    for (int maxChanges = 1; maxChanges <= 4; ++maxChanges)
        for (unsigned seed = 0; seed < 40; ++seed)
        {
            auto phrase = layOutPhrase(library, settings);
            const auto before = phrase;
            std::mt19937 rng(seed);

            const auto changes = varyPhraseBar(workspace, settings, phrase, 7, maxChanges, 3, false, true, rng);

            int groupsChanged = 0;
            for (int g = 0; g < kNumInstrumentGroups; ++g)
                for (int k = 0; k < kNumBars; ++k)
                    if (phrase[(size_t) g][(size_t) k] != before[(size_t) g][(size_t) k])
                    {
                        EXPECT_EQ(k, 7) << "only the asked bar changes";
                        ++groupsChanged;
                    }

            EXPECT_LE(changes, maxChanges);
            // The bound runs one way: a reported change may leave no visible difference, but a
            // difference that was not reported fails.
            EXPECT_LE(groupsChanged, changes);
            if (maxChanges == 1)
            {
                EXPECT_EQ(changes, 1) << "every group of this library has a change for its last bar";
            }

            // Bars are compared element by element, so hits added out of order would make equal
            // bars look different.
            for (const auto& groupBars : phrase)
                EXPECT_TRUE(std::is_sorted(groupBars[7].begin(), groupBars[7].end(), libraryEventOrder));

            // The workspace has been used by earlier calls, so an equal result also shows that
            // nothing left in it affects the outcome.
            auto again = layOutPhrase(library, settings);
            std::mt19937 sameSeed(seed);
            EXPECT_EQ(varyPhraseBar(workspace, settings, again, 7, maxChanges, 3, false, true, sameSeed), changes);
            EXPECT_EQ(again, phrase) << "seed " << seed;
        }
}

TEST_F(PhraseVariation, LastBarSwapDrawsAfterTheGroupAndBeforeTheCandidate)
{
    // The four-bar record ends in a bar unlike its second, so the swap is considered on bar 7.
    const auto& record = library.patterns[fourBarDrums];
    const auto settings = picking(fourBarDrums, -1, -1, -1);
    // Bar 7 plays the record's second bar, as 7 mod 2 is 1, so the swapped-in end bar must take
    // over the anchors of bars[1].
    const auto merged = addAnchorsFrom(record.bars.back(), record.bars[1]);
    ASSERT_FALSE(haveSameHits(record.bars.back(), record.bars[1]));

    const auto candidates =
        collectBarVariations(library, record, drumsGroup, record.bars[1], 2, 3, false, nullptr, true);
    // With one candidate there would be no choice to make, and the order of swap and pick could go
    // unseen.
    ASSERT_GE(candidates.size(), 2u);

    int swaps = 0;
    for (unsigned seed = 0; seed < 64; ++seed)
    {
        auto phrase = layOutPhrase(library, settings);
        std::mt19937 rng(seed);
        EXPECT_EQ(varyPhraseBar(workspace, settings, phrase, 7, 1, 3, false, true, rng), 1);

        // The replay follows the order under test: the group, an even chance for the swap, and a
        // candidate only when the swap is refused.
        std::mt19937 reference(seed);
        drawWeighted(reference, { kGroupVariationWeights[drumsGroup] });
        const bool swapped = drawChance(reference, 0.5);
        if (! swapped)
            pickBarVariation(candidates, reference);

        EXPECT_EQ(phrase[drumsGroup][7] == merged, swapped) << "seed " << seed;
        EXPECT_EQ(rng(), reference()) << "seed " << seed;
        swaps += swapped ? 1 : 0;
    }
    // An even chance gives about 32 swaps in 64 seeds; the wide bounds catch a chance that nearly
    // always falls one way.
    EXPECT_GT(swaps, 10);
    EXPECT_LT(swaps, 54);

    // Without the swap the end bar never comes in whole: library changes carry no crash.
    for (unsigned seed = 0; seed < 32; ++seed)
    {
        auto phrase = layOutPhrase(library, settings);
        std::mt19937 rng(seed);
        varyPhraseBar(workspace, settings, phrase, 7, 1, 3, false, false, rng);
        EXPECT_NE(phrase[drumsGroup][7], merged);
        EXPECT_FALSE(barHasHit(phrase[drumsGroup][7], crashTrack, 0));
    }
}

TEST_F(PhraseVariation, AnchorsAndBarRulesSurviveEveryVariation)
{
    const auto settings = picking(oneBarDrums, twoBarHats, oneBarToms, twoBarCymbals);

    for (unsigned seed = 0; seed < 200; ++seed)
        for (int bar : { 1, 3, 5, 7 })
        {
            auto phrase = layOutPhrase(library, settings);
            const auto before = phrase;
            std::mt19937 rng(seed);
            // Strength 6 lets the toms join on bars before the last too, a limit of 4 leaves room
            // for every group, and even seeds also allow the swap.
            varyPhraseBar(workspace, settings, phrase, bar, 4, 6, false, seed % 2 == 0, rng);

            for (const auto& e : before[drumsGroup][(size_t) bar])
            {
                if (isAnchor(e.track, e.step))
                {
                    EXPECT_TRUE(barHasHit(phrase[drumsGroup][(size_t) bar], e.track, e.step))
                        << "seed " << seed << " bar " << bar << " track " << e.track << " step " << e.step;
                }
            }

            for (int g = 0; g < kNumInstrumentGroups; ++g)
            {
                // A bar that already broke the rules before the call is not held against the
                // variation.
                if (isBarAcceptable(before[(size_t) g][(size_t) bar]))
                {
                    EXPECT_TRUE(isBarAcceptable(phrase[(size_t) g][(size_t) bar])) << "group " << g;
                }
            }
        }
}
} // namespace
} // namespace quillon
