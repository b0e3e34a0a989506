/*
 * Checks the way from a range of bars to the effect steps that are played. Bars first become a
 * start step and a length, which then select a stretch of each effect row to be copied to the
 * front of a block, along with the rack settings. Steps outside the pad read as 0, and so does the
 * rest of the block behind the length.
 */
#include <gtest/gtest.h>

#include <climits>

#include "model/BeatFXBlock.h"
#include "model/LoopWindow.h"

namespace quillon
{
TEST(LoopWindow, BarsBecomeAStepWindow)
{
    struct Case
    {
        int startBar, endBar, startStep, length;
    };
    // A bar is 16 steps, so bars 2 to 3 start at 32 and last (3 - 2 + 1) * 16 = 32. The length is
    // held between 0 and 128, which makes a backward range empty. Extreme bars must not overflow:
    // the start is held at 2^30 either way.
    const Case cases[] = {
        { 0, 7, 0, 128 },
        { 2, 3, 32, 32 },
        { 6, 7, 96, 32 },
        { 7, 7, 112, 16 },
        { 3, 1, 48, 0 },
        { 0, 9, 0, 128 },
        { 2, 9, 32, 128 },
        { -1, 0, -16, 32 },
        { 5, 4, 80, 0 },
        { INT_MAX, INT_MIN, 1 << 30, 0 },
        { INT_MIN, INT_MAX, -(1 << 30), 128 },
    };
    for (const auto& c : cases)
    {
        const auto window = LoopWindow::ofBars(c.startBar, c.endBar);
        EXPECT_EQ(window.startStep, c.startStep) << c.startBar << ".." << c.endBar;
        EXPECT_EQ(window.length, c.length) << c.startBar << ".." << c.endBar;
    }
}

TEST(BeatFXBlock, SlicesTheLoopWindow)
{
    // Pad step i of row r holds 1 + (i + r) % 4, except a few values that must read as 0.
    BeatFXRows rows {};
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t i = 0; i < rows[r].size(); ++i)
            rows[r][i] = (uint8_t) (1 + (i + r) % 4);
    // Steps 40 and 41 lie inside the window of bars 2 to 3, so the slice really meets these
    // values.
    rows[2][40] = 5;
    rows[2][41] = 200;

    auto padStep = [&](size_t r, int64_t step) -> int {
        if (step < 0 || step >= kNumSteps)
            return 0;
        const auto v = rows[r][(size_t) step];
        return v <= 4 ? v : 0;
    };

    FXRackSettings rack;
    rack.muted = true;
    rack.rowEffect = { 3, 4, 6, 7 };

    struct Case
    {
        int startBar, endBar, length;
    };
    const Case cases[] = { { 2, 3, 32 }, { 0, 7, 128 }, { 3, 1, 0 }, { 2, 9, 128 }, { -1, 0, 32 }, { 6, 7, 32 } };
    for (const auto& c : cases)
    {
        const auto window = LoopWindow::ofBars(c.startBar, c.endBar);
        BeatFXBlock block;
        // Old content that must vanish, both inside the window and behind it.
        block.steps[0].fill(3);
        sliceFXLanes(block, rows, rack, window.startStep, window.length);

        EXPECT_EQ(block.length, c.length) << c.startBar << ".." << c.endBar;
        EXPECT_EQ(block.rack, rack);
        for (size_t r = 0; r < block.steps.size(); ++r)
            for (int i = 0; i < kNumSteps; ++i)
            {
                // For bars 2 to 9 the window runs from step 32 to 159, so block steps from 96 on
                // lie past the pad and are 0. For bars -1 to 0 the first 16 are 0 and pad step 0
                // lands at 16.
                const int expected = i < c.length ? padStep(r, (int64_t) window.startStep + i) : 0;
                ASSERT_EQ(block.steps[r][(size_t) i], expected)
                    << c.startBar << ".." << c.endBar << " row " << r << " step " << i;
            }
    }
}

TEST(BeatFXBlock, LengthOutsideTheRangeIsBroughtIn)
{
    BeatFXRows rows {};
    rows[0].fill(2);
    BeatFXBlock block;

    sliceFXLanes(block, rows, {}, 0, -40);
    EXPECT_EQ(block.length, 0);
    EXPECT_EQ(block.steps, BeatFXRows {});

    sliceFXLanes(block, rows, {}, 0, 500);
    EXPECT_EQ(block.length, 128);
    EXPECT_EQ(block.steps, rows);

    // The block's own steps as the source.
    block.steps[1][20] = 4;
    // Source and target overlap, so clearing the block before copying would destroy the input.
    // Step 20 moves to 20 - 16 = 4, and step 16 becomes 0 although it held 2 before.
    sliceFXLanes(block, block.steps, block.rack, 16, 16);
    EXPECT_EQ(block.steps[1][4], 4);
    EXPECT_EQ(block.steps[0][15], 2);
    EXPECT_EQ(block.steps[0][16], 0);
}
} // namespace quillon
