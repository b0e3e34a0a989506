/*
 * Checks how a pad's 128 steps are cut into bars for display, as event lists and as on/off grids.
 * Both take the beat slots and a pad index, and both can place the first track at the bottom.
 * Events keep their step within the whole beat, whereas grid columns count from the start of the
 * bar.
 */
#include <gtest/gtest.h>

#include "model/BeatBars.h"
#include "model/ProjectStateService.h"
#include "support/EventBuilders.h"

namespace quillon
{
TEST(BeatBars, EventsLandInTheirBarAndRow)
{
    ProjectStateService service(nullptr);
    auto& slot = service.getBeatSlot(5);
    slot.tracks[0] = test::hitsAt({ 3, 17, 127 });
    slot.tracks[11] = test::hitsAt({ 17 });

    // The flag turns the rows over: with false, track 0 is in row 11 and track 11 in row 0.
    const auto descending = splitBeatIntoBars(service.beatSlots, 5, 8, false);
    const auto ascending = splitBeatIntoBars(service.beatSlots, 5, 8, true);
    ASSERT_EQ(descending.size(), 8u);
    ASSERT_EQ(descending[1].size(), 12u);
    ASSERT_EQ(descending[1][11].size(), 1u);
    EXPECT_EQ(descending[1][11][0].step, 17);
    ASSERT_EQ(ascending[1][0].size(), 1u);
    EXPECT_EQ(ascending[1][0][0].step, 17);
    EXPECT_EQ(descending[1][0][0].step, 17) << "CABASA's hit heads the top row";
    EXPECT_EQ(descending[0][11][0].step, 3);
    EXPECT_EQ(descending[7][11][0].step, 127);

    // The 128 steps are shared among the bars asked for, so two bars hold 64 each: 3 and 17 fall
    // in the first, 127 in the second.
    const auto twoBars = splitBeatIntoBars(service.beatSlots, 5, 2, true);
    EXPECT_EQ(twoBars[0][0].size(), 2u);
    EXPECT_EQ(twoBars[1][0].size(), 1u);

    // An index on either side of the pads still yields eight bars with their rows, so callers can
    // draw without a check.
    for (int badPad : { -1, 16 })
    {
        const auto empty = splitBeatIntoBars(service.beatSlots, badPad, 8, true);
        ASSERT_EQ(empty.size(), 8u);
        for (const auto& bar : empty)
            for (const auto& row : bar)
                EXPECT_TRUE(row.empty());
    }
}

TEST(BeatBars, BarGridsPutKickAtTheBottomRow)
{
    ProjectStateService service(nullptr);
    auto& slot = service.getBeatSlot(2);
    slot.tracks[0] = test::hitsAt({ 0, 20 });
    slot.tracks[11] = test::hitsAt({ 127 });

    const auto grids = makeBarGrids(service.beatSlots, 2);
    ASSERT_EQ(grids.size(), 8u);
    EXPECT_TRUE(grids[0][11][0]);
    // Step 20 is 16 + 4, hence bar 1, column 4.
    EXPECT_TRUE(grids[1][11][4]);
    EXPECT_TRUE(grids[7][0][15]);
    int set = 0;
    for (const auto& grid : grids)
        for (const auto& row : grid)
            set += (int) std::count(row.begin(), row.end(), true);
    // The total shows that no cell was set beyond the three checked above.
    EXPECT_EQ(set, 3);

    EXPECT_EQ(makeBarGrids(service.beatSlots, 99), makeBarGrids(service.beatSlots, 3)) << "a bad pad reads as empty";
}
} // namespace quillon
