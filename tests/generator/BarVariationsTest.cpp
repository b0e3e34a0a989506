/*
 * Checks how differences between the bars of a pattern turn into counted variations. Text lines go
 * through readPatternLine into PatternRecord values, deriveBarVariations sorts what it finds into
 * lists, and each list is compared in full with the expected one. The key test stands apart and
 * feeds hand-made hits and positions straight to barVariationKey.
 */
#include <gtest/gtest.h>

#include "generator/BarVariations.h"
#include "generator/LibraryLineReader.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
// A line that does not parse fails the running test with its text but is left out, so the
// remaining lines are still compared.
std::vector<PatternRecord> patternsOf(std::initializer_list<const char*> lines)
{
    std::vector<PatternRecord> patterns;
    for (auto line : lines)
    {
        auto record = readPatternLine(line);
        EXPECT_TRUE(record.has_value()) << line;
        if (record)
            patterns.push_back(*record);
    }
    return patterns;
}

TEST(BarVariations, KeyListsAddedHitsThenRemovedPositions)
{
    struct Case
    {
        std::vector<LibraryEvent> added;
        std::vector<StepPosition> removed;
        const char* key;
    };
    // Events read track, step, offset, velocity, ratchets, and an added hit is keyed by track,
    // step and ratchets, so { 4, 2, 7, 30, 3 } becomes +4.2.3.
    const Case cases[] = {
        { { { 3, 12, 0, 100, 1 } }, { { 3, 4 } }, "+3.12.1-3.4" },
        { { { 4, 2, 7, 30, 3 }, { 11, 15, 0, 127, 1 } }, {}, "+4.2.3+11.15.1" },
        { {}, { { 0, 0 }, { 2, 8 } }, "-0.0-2.8" },
        { {}, {}, "" },
        // Velocity and offset never reach the key.
        { { { 3, 12, 20, 5, 1 } }, { { 3, 4 } }, "+3.12.1-3.4" },
    };

    for (const auto& c : cases)
        EXPECT_EQ(barVariationKey(c.added, c.removed), c.key);
}

TEST(BarVariations, LaterBarsAreComparedWithTheFirst)
{
    struct Expected
    {
        int list;
        std::vector<BarVariation> variations;
    };
    struct Case
    {
        const char* name;
        std::vector<PatternRecord> patterns;
        std::vector<Expected> lists; // every other list stays empty
    };
    // A line holds genre, two level numbers, group and bar count, then hits whose steps run on
    // across the bars. In the first case 3.28 is step 28 - 16 = 12 of the second bar, and the list
    // is genre * 4 + group = 1 * 4 + 0 = 4. In these cases the flag after the removed positions is
    // true when all changes lie on step 8 or later, so dropping step 7 clears it. The last number
    // counts the bars that showed the difference.
    const Case cases[] = {
        { "added and removed hits of another genre",
          patternsOf({ "1 0 0 0 2 3.4.0.100 3.28.0.100" }),
          { { 4, { { { { 3, 12, 0, 100, 1 } }, { { 3, 4 } }, false, 0, 0, 1 } } } } },
        { "same hits at other velocities count once more, first velocities kept",
          patternsOf({ "0 0 1 0 2 0.0.0.100 0.16.0.100 0.24.0.70", "0 1 0 0 2 0.0.0.110 0.16.0.110 0.24.0.90" }),
          { { 0, { { { { 0, 8, 0, 70, 1 } }, {}, true, 0, 1, 2 } } } } },
        { "the same difference in another group is its own variation",
          patternsOf({ "0 0 1 0 2 0.0.0.100 0.16.0.100 0.24.0.70", "0 1 0 1 2 0.0.0.110 0.16.0.110 0.24.0.90" }),
          { { 0, { { { { 0, 8, 0, 70, 1 } }, {}, true, 0, 1, 1 } } },
            { 1, { { { { 0, 8, 0, 90, 1 } }, {}, true, 1, 0, 1 } } } } },
        { "crash differences are ignored", patternsOf({ "0 0 0 3 2 9.0.0.50 10.0.0.100 9.16.0.50 10.20.0.100" }), {} },
        { "one-bar and identical bars give nothing",
          patternsOf({ "0 0 0 0 1 0.0.0.100", "0 0 0 0 2 0.0.0.100 0.16.0.60" }),
          {} },
        { "every later bar of four, repeats counted",
          patternsOf({ "2 1 1 1 4 4.0.0.90 4.16.0.90 4.18.0.80 4.32.0.90 4.48.0.90 4.50.0.60" }),
          { { 9, { { { { 4, 2, 0, 80, 1 } }, {}, false, 1, 1, 2 } } } } },
        { "ratchets tell variations apart",
          patternsOf(
              { "5 0 0 0 2 2.0.0.100 2.16.0.100 2.28.0.90", "5 0 0 0 2 2.0.0.100 2.16.0.100 2.28.0.90 2.28.0.90" }),
          { { 20,
              { { { { 2, 12, 0, 90, 1 } }, {}, true, 0, 0, 1 }, { { { 2, 12, 0, 90, 2 } }, {}, true, 0, 0, 1 } } } } },
        { "a removal before step 8 is not late",
          patternsOf({ "0 0 0 0 2 0.0.0.100 2.7.0.100 0.16.0.100 2.25.0.100 2.31.0.100" }),
          { { 0, { { { { 2, 9, 0, 100, 1 }, { 2, 15, 0, 100, 1 } }, { { 2, 7 } }, false, 0, 0, 1 } } } } },
        { "order of first appearance",
          patternsOf(
              { "3 0 0 2 2 6.0.0.90 6.20.0.90", "3 0 0 2 2 6.0.0.90 7.30.0.90", "3 1 1 2 2 6.0.0.90 6.20.0.80" }),
          { { 14,
              { { { { 6, 4, 0, 90, 1 } }, { { 6, 0 } }, false, 0, 0, 2 },
                { { { 7, 14, 0, 90, 1 } }, { { 6, 0 } }, false, 0, 0, 1 } } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto lists = deriveBarVariations(c.patterns);

        for (int list = 0; list < kNumVariationLists; ++list)
        {
            // Stays empty for a list the case does not name, so a variation filed under the wrong
            // list fails too.
            std::vector<BarVariation> expected;
            for (const auto& e : c.lists)
                if (e.list == list)
                    expected = e.variations;

            EXPECT_EQ(lists[(size_t) list], expected) << "list " << list;
        }
    }
}
} // namespace
} // namespace quillon
