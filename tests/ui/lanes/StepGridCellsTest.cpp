/*
 * Checks how mergeStepGridCells joins the cells of a grid column into larger rectangles.
 */
#include <gtest/gtest.h>

#include "ui/lanes/StepGridCells.h"

namespace quillon
{
TEST(StepGridCells, StackedCellsOfOneColumnMergeWithTheLastRectangle)
{
    using R = juce::Rectangle<float>;
    std::vector<R> cells { R(10, 40, 20, 17), R(10, 0, 20, 17),   R(10, 20, 20, 17), R(10.25f, 60, 20, 17),
                           R(10, 50, 20, 0),  R(50, 100, 20, 17), R(10, 130, 20, 17) };

    const auto merged = mergeStepGridCells(cells);

    EXPECT_EQ(cells.front(), R(10, 0, 20, 17)) << "the cells are sorted by their top in place";
    ASSERT_EQ(merged.size(), 3u);
    // The tops 0, 20, 40 and 60 with a height of 17 reach down to 77. The shifted cell ends at
    // 10.25 + 20 = 30.25, which gives the width 20.25.
    EXPECT_EQ(merged[0], R(10, 0, 20.25f, 77)) << "3 px gaps, an empty cell and a column a quarter pixel off all join";
    EXPECT_EQ(merged[1], R(50, 100, 20, 17)) << "another column starts a new rectangle";
    EXPECT_EQ(merged[2], R(10, 130, 20, 17)) << "only the last rectangle can grow";
}
} // namespace quillon
