/*
 * Pins the pixel positions of the sixteen step buttons in a track row and checks that a pointer
 * position maps back to the step under it, both on the bounds that stepBounds returns.
 */
#include <gtest/gtest.h>

#include "ui/beateditor/TrackRowLayout.h"

namespace quillon::trackrow
{
TEST(TrackRowLayout, StepsSitInGroupsOfFourEndingAtTheRowEdge)
{
    // Steps start 19 or 20 pixels apart, and 23 or 24 where a new group of four begins, as at 190
    // to 213.
    const int expectedX[] = { 131, 150, 170, 190, 213, 233, 253, 272, 296, 316, 335, 355, 379, 398, 418, 438 };
    const auto steps = stepBounds(456);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(steps[(size_t) i].getX(), expectedX[i]) << i;
        EXPECT_EQ(steps[(size_t) i].getWidth(), 17) << i;
        EXPECT_EQ(steps[(size_t) i].getHeight(), 17) << i;
    }
    EXPECT_EQ(soloBounds.getRight() + 4, firstStepX);
    EXPECT_LE(steps[15].getRight(), 456);

    for (const auto& step : stepBounds(100))
        EXPECT_GE(step.getWidth(), 0) << "a row too narrow for its steps never gets negative sizes";
}

TEST(TrackRowLayout, ThePointerFindsAColumnOnlyOverAStep)
{
    const auto steps = stepBounds(456);
    struct Case
    {
        float x;
        int column;
    };
    // Step 0 covers 131 up to 148. The cases fit rounding to the nearest pixel: 147.4 still hits
    // it, while 149.6 counts as 150, where step 1 starts.
    const Case cases[] = {
        { 131.0f, 0 }, { 147.4f, 0 },  { 148.0f, -1 }, { 149.6f, 1 }, { 207.0f, -1 },
        { 213.0f, 4 }, { 454.4f, 15 }, { 454.6f, -1 }, { 60.0f, -1 }, { 600.0f, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepColumnAt(steps, c.x), c.column) << c.x;
}
} // namespace quillon::trackrow
