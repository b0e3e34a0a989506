/*
 * Checks the selection rules of a list that is clicked with or without modifiers. One function
 * takes the flags, the anchor and the click, and returns the new selection, so the state passes
 * from call to call by value. The anchor is the row from which a range click extends, and -1 means
 * there is none.
 */
#include <gtest/gtest.h>

#include "model/ClickSelection.h"

namespace quillon
{
TEST(ClickSelection, PlainToggleAndRangeClicks)
{
    struct Case
    {
        const char* name;
        std::vector<bool> flags;
        int anchor, index, mode;
        std::vector<bool> expectedFlags;
        int expectedAnchor;
    };
    // A plain click leaves just its row selected, except that on the sole selected row it clears
    // everything, anchor included. A range click runs from the anchor in either direction and
    // leaves it in place. With no anchor, or one past the end such as 9 in a list of four, the
    // clicked row becomes both range and anchor. A toggle moves the anchor even when it switches
    // the row off. An index outside the list changes nothing.
    const Case cases[] = {
        { "plain on the sole selected clears",
          { false, true, false, false },
          1,
          1,
          plainClick,
          { false, false, false, false },
          -1 },
        { "plain on another selects it alone",
          { true, true, false, false },
          0,
          2,
          plainClick,
          { false, false, true, false },
          2 },
        { "plain on one of several keeps it alone",
          { true, true, false, false },
          0,
          1,
          plainClick,
          { false, true, false, false },
          1 },
        { "range from the anchor keeps it",
          { true, false, false, false },
          0,
          2,
          rangeClick,
          { true, true, true, false },
          0 },
        { "range backwards", { false, false, false, true }, 3, 1, rangeClick, { false, true, true, true }, 3 },
        { "range without anchor starts at the click",
          { false, false, false, false },
          -1,
          2,
          rangeClick,
          { false, false, true, false },
          2 },
        { "range with a stale anchor",
          { false, false, false, false },
          9,
          1,
          rangeClick,
          { false, true, false, false },
          1 },
        { "toggle inverts and moves the anchor",
          { true, true, true, false },
          0,
          1,
          toggleClick,
          { true, false, true, false },
          1 },
        { "toggle on", { true, false, false, false }, 0, 3, toggleClick, { true, false, false, true }, 3 },
        { "index below the list", { true, false }, 0, -1, plainClick, { true, false }, 0 },
        { "index past the list", { true, false }, 1, 2, toggleClick, { true, false }, 1 },
        { "empty list", {}, -1, 0, plainClick, {}, -1 },
    };
    for (const auto& c : cases)
    {
        const auto result = applySelectionClick({ c.flags, c.anchor }, c.index, c.mode);
        EXPECT_EQ(result.flags, c.expectedFlags) << c.name;
        EXPECT_EQ(result.anchor, c.expectedAnchor) << c.name;
    }
}

TEST(ClickSelection, PlainThenRangeThenToggle)
{
    // Four unselected rows and no anchor, the state before any click.
    ClickSelection selection { std::vector<bool>(4), -1 };
    selection = applySelectionClick(std::move(selection), 0, plainClick);
    // Keeping the anchor at 0 lets a further range click start from the same row again.
    selection = applySelectionClick(std::move(selection), 2, rangeClick);
    EXPECT_EQ(selection.flags, std::vector<bool>({ true, true, true, false }));
    EXPECT_EQ(selection.anchor, 0);
    // Only row 1 is inverted, so the range breaks into two separate rows, and the anchor now sits
    // on a row that isn't selected.
    selection = applySelectionClick(std::move(selection), 1, toggleClick);
    EXPECT_EQ(selection.flags, std::vector<bool>({ true, false, true, false }));
    EXPECT_EQ(selection.anchor, 1);
}
} // namespace quillon
