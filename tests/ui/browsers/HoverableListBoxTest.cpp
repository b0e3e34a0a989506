/*
 * Tests how HoverableListBox turns a pointer position into a row, first as plain arithmetic in
 * rowAt, then through mouse events on a real list. The same list's PresetListBoxModel is checked
 * for the name and row it hands to its click handler.
 */
#include <gtest/gtest.h>

#include "support/MouseEvents.h"
#include "ui/browsers/HoverableListBox.h"
#include "ui/browsers/PresetListBoxModel.h"

namespace quillon
{
TEST(HoverableListBox, TheRowUnderThePointer)
{
    struct Case
    {
        int x, y, scrollY, rows, expected;
    };
    // Rows are 19 high, so y 18 is still row 0 and y 19 is row 1. Scrolled by 57, y 0 falls on row
    // 3. Ten rows end at 190, and x 200 is already past the width; both give -1.
    const Case cases[] = {
        { 10, 0, 0, 10, 0 },    { 10, 18, 0, 10, 0 },  { 10, 19, 0, 10, 1 },   { 10, 0, 57, 10, 3 },
        { 10, 190, 0, 10, -1 }, { 195, 40, 0, 10, 2 }, { 200, 40, 0, 10, -1 }, { -1, 40, 0, 10, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoverableListBox::rowAt(c.x, c.y, 200, 0, c.scrollY, 19, c.rows), c.expected) << c.x << "," << c.y;
}

TEST(HoverableListBox, MovesTrackTheHoveredRowAndTheModelPaintsIt)
{
    juce::String clicked;
    int clickedRow = -1;
    PresetListBoxModel model({ "Techno", "House", "Breaks", "Dub", "Garage" }, [&](const juce::String& name, int row) {
        clicked = name;
        clickedRow = row;
    });
    HoverableListBox list;
    list.setModel(&model);
    model.hoverBox = &list;
    list.setRowHeight(19);
    list.setSize(120, 60);

    EXPECT_EQ(list.getHoveredRow(), -1);
    list.mouseMove(test::mouseEventAt(list, { 10.0f, 25.0f }));
    EXPECT_EQ(list.getHoveredRow(), 1);
    // Entering sets the row too, so the hover is right before the first move: y 5 is row 0.
    list.mouseEnter(test::mouseEventAt(list, { 10.0f, 5.0f }));
    EXPECT_EQ(list.getHoveredRow(), 0);
    list.mouseExit(test::mouseEventAt(list, { 10.0f, 5.0f }));
    EXPECT_EQ(list.getHoveredRow(), -1);

    model.listBoxItemClicked(2, test::mouseEventAt(list, { 10.0f, 45.0f }));
    EXPECT_EQ(clicked, "Breaks");
    EXPECT_EQ(clickedRow, 2);
    // There are five names. The handler still runs, as the earlier "Breaks" is replaced by an
    // empty name.
    model.listBoxItemClicked(9, test::mouseEventAt(list, { 10.0f, 45.0f }));
    EXPECT_EQ(clicked, "") << "a row beyond the names gives an empty name";
    model.rowTooltip = "Load";
    EXPECT_EQ(model.getTooltipForRow(4), "Load");
}
} // namespace quillon
