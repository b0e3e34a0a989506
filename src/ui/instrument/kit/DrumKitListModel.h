#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/instrument/kit/DrumKitView.h"

namespace quillon
{
// The kit list's rows: section headers, kits and "Empty". The list box's own row selection is
// never used; the panel's selection, kept by kit identity, is drawn instead.
class DrumKitView::ListModel : public juce::ListBoxModel
{
public:
    ListModel(HoverableListBox& listBox, DrumKitView& panel);

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override;
    juce::String getTooltipForRow(int row) override;

    // The entry of a kit row, or -1 for headers, the placeholder and rows out of range.
    int entryOfRow(int row) const;

    HoverableListBox* listBox;
    DrumKitView* panel;
};
} // namespace quillon
