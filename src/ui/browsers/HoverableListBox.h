#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The list box of every browser-like list: a framework list box that also knows the row under the
// pointer, so that row models can paint a hover highlight. It paints nothing itself.
class HoverableListBox : public juce::ListBox
{
public:
    HoverableListBox();
    ~HoverableListBox() override;

    int getHoveredRow() const noexcept { return hoveredRow; }

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

    // The row under a point in list coordinates: only the list's width is tested, so the scroll
    // bar beside a row hovers it; -1 outside the list or below the last row.
    static int rowAt(int x, int y, int listWidth, int viewportTop, int scrollY, int rowHeight, int numRows);

private:
    void updateHoveredRow(const juce::MouseEvent& event);

    int hoveredRow = -1;
};
} // namespace quillon
