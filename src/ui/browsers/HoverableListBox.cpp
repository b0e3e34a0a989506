/*
 * Tracks the row under the pointer and repaints just the rows whose look changes. Mouse events,
 * including those of the row components, are converted to list coordinates, and rowAt turns them
 * into a row index.
 */
#include "ui/browsers/HoverableListBox.h"

namespace quillon
{
HoverableListBox::HoverableListBox() : juce::ListBox({}, nullptr)
{
    // Moves over the row components inside the viewport reach the list only this way.
    addMouseListener(this, true);
}

HoverableListBox::~HoverableListBox() { removeMouseListener(this); }

void HoverableListBox::mouseMove(const juce::MouseEvent& event) { updateHoveredRow(event); }

void HoverableListBox::mouseEnter(const juce::MouseEvent& event) { updateHoveredRow(event); }

void HoverableListBox::mouseExit(const juce::MouseEvent&)
{
    // The repaint is only queued, so the row is painted after hoveredRow has been cleared, without
    // its highlight.
    if (hoveredRow >= 0)
        repaintRow(hoveredRow);
    hoveredRow = -1;
}

int HoverableListBox::rowAt(int x, int y, int listWidth, int viewportTop, int scrollY, int rowHeight, int numRows)
{
    if (x < 0 || x >= listWidth || rowHeight <= 0)
        return -1;
    // Scrolled by 10 with rows of 19 and the viewport at 0, y = 30 gives 40 / 19, row 2.
    const int row = (scrollY + y - viewportTop) / rowHeight;
    return row >= 0 && row < numRows ? row : -1;
}

void HoverableListBox::updateHoveredRow(const juce::MouseEvent& event)
{
    // The event may come from a row component with its own origin.
    const auto point = event.getEventRelativeTo(this).getPosition();
    const auto* rows = getViewport();
    const int row = rowAt(point.x, point.y, getWidth(), rows != nullptr ? rows->getY() : 0,
                          rows != nullptr ? rows->getViewPositionY() : 0, getRowHeight(),
                          getModel() != nullptr ? getModel()->getNumRows() : 0);
    if (row == hoveredRow)
        return;
    const int previous = hoveredRow;
    hoveredRow = row;
    if (previous >= 0)
        repaintRow(previous);
    if (row >= 0)
        repaintRow(row);
}
} // namespace quillon
