/*
 * Checks two functions that add hits to an event list in place: one derives velocities from nearby
 * hits, the other turns four steps into a ratcheted roll. The first is driven by a table of lists
 * before and after the call, the second by one list near the end of the beat.
 */
#include <gtest/gtest.h>

#include "generator/GeneratedHits.h"
#include "generator/TrackRules.h"
#include "LibraryRecordPrinters.h"
#include "support/EventBuilders.h"

namespace quillon
{
namespace
{
using test::hitsAt;
using test::velocitiesOf;

struct Hit
{
    int step;
    int velocity;
};

// Keeps the given order without sorting, so the lists in the tests name their steps in ascending
// order.
BeatEventList listOf(std::initializer_list<Hit> hits)
{
    BeatEventList events;
    for (const auto& h : hits)
        events.push_back(plainHit(h.step, h.velocity));
    return events;
}

TEST(AddInterpolatedHits, NewHitsTakeTheirVelocityFromTheirNeighbours)
{
    struct Case
    {
        const char* name;
        BeatEventList before;
        std::vector<int> steps;
        BeatEventList after;
    };
    // The numbers fit a factor of 0.66 with rounding, not an exact two thirds: 90 gives 59.4 and
    // so 59, and the mean 60 of 40 and 80 gives 39.6 and so 40. Upwards, 66 / 0.66 is 100.
    const Case cases[] {
        { "empty list alternates downbeats and offbeats",
          {},
          { 0, 1, 2, 3 },
          listOf({ { 0, 90 }, { 1, 59 }, { 2, 90 }, { 3, 59 } }) },
        { "two steps away on both sides",
          listOf({ { 0, 100 }, { 4, 100 } }),
          { 2 },
          listOf({ { 0, 100 }, { 2, 100 }, { 4, 100 } }) },
        { "an odd step next to a hit is a third quieter",
          listOf({ { 0, 100 }, { 4, 100 } }),
          { 3 },
          listOf({ { 0, 100 }, { 3, 66 }, { 4, 100 } }) },
        { "an even step next to a hit is a third louder",
          listOf({ { 3, 66 }, { 9, 120 } }),
          { 4 },
          listOf({ { 3, 66 }, { 4, 100 }, { 9, 120 } }) },
        { "but never louder than the loudest hit",
          listOf({ { 3, 100 }, { 9, 100 } }),
          { 4 },
          listOf({ { 3, 100 }, { 4, 100 }, { 9, 100 } }) },
        { "the mean of both sides",
          listOf({ { 4, 40 }, { 6, 80 } }),
          { 5 },
          listOf({ { 4, 40 }, { 5, 40 }, { 6, 80 } }) },
        { "no neighbour: plain velocity up to the loudest or 90",
          listOf({ { 0, 50 } }),
          { 8, 9 },
          listOf({ { 0, 50 }, { 8, 90 }, { 9, 59 } }) },
        { "hits added in one call do not count as neighbours",
          listOf({ { 0, 100 } }),
          { 2, 3 },
          listOf({ { 0, 100 }, { 2, 100 }, { 3, 59 } }) },
        { "existing hits stay as they are", listOf({ { 2, 30 } }), { 0, 2 }, listOf({ { 0, 30 }, { 2, 30 } }) },
    };

    for (const auto& c : cases)
    {
        auto events = c.before;
        // The steps may name one that already has a hit, as in the last case, and it must not be
        // doubled.
        addInterpolatedHits(events, c.steps);
        EXPECT_EQ(events, c.after) << c.name;
    }
}

TEST(AddRoll, RatchetsFourStepsFromTheFirstAndOnlyThose)
{
    // Step 120 lies before the roll and must stay plain; 124 and 126 gain the ratchet, and 125 and
    // 127 are new.
    auto events = listOf({ { 120, 100 }, { 124, 80 }, { 126, 90 } });
    addRoll(events, 124, 3);

    EXPECT_EQ(stepsOf(events), (std::vector<int> { 120, 124, 125, 126, 127 }));
    for (const auto& e : events)
    {
        EXPECT_EQ(e.ratchet, e.step >= 124) << e.step;
        // The hit outside the roll keeps a count of 2 although it is no ratchet.
        EXPECT_EQ(e.ratchetCount, e.step >= 124 ? 3 : 2) << e.step;
    }
    EXPECT_EQ(velocitiesOf(events)[1], 80) << "the hit already there keeps its velocity";
}
} // namespace
} // namespace quillon
