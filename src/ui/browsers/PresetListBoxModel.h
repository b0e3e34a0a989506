#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
class HoverableListBox;

// The rows of a plain list of names (preset names, genres, samples of a track), one name a row.
class PresetListBoxModel : public juce::ListBoxModel
{
public:
    PresetListBoxModel(const juce::StringArray& names, std::function<void(const juce::String&, int)> onClick);

    juce::StringArray names;
    std::function<void(const juce::String& name, int row)> onClick;
    juce::String rowTooltip;
    HoverableListBox* hoverBox = nullptr; // highlights its hovered row when set

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;
    juce::String getTooltipForRow(int row) override;
};
} // namespace quillon
