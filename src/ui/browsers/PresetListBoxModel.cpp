/*
 * Draws a list of names as plain text rows and reports a click with both the name and the row. The
 * model keeps its own copy of the names, so a changed source list shows only after the names are
 * set again.
 */
#include "ui/browsers/PresetListBoxModel.h"

#include "ui/browsers/HoverableListBox.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/DetachedCall.h"

namespace quillon
{
PresetListBoxModel::PresetListBoxModel(const juce::StringArray& n, std::function<void(const juce::String&, int)> click)
    : names(n), onClick(std::move(click))
{
}

int PresetListBoxModel::getNumRows() { return names.size(); }

void PresetListBoxModel::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    using theme::Palette;
    const bool hovered = hoverBox != nullptr && hoverBox->getHoveredRow() == row;
    // Selection wins over hover; without a hoverBox no row counts as hovered.
    g.setColour(selected ? Palette::accent : hovered ? Palette::textPrimary : Palette::textSecondary);
    g.setFont(theme::Fonts::regular(13.5f));
    // A row past the end draws nothing, because StringArray returns an empty string there.
    g.drawText(names[row], 0, 0, width, height, juce::Justification::centredLeft, true);
}

void PresetListBoxModel::listBoxItemClicked(int row, const juce::MouseEvent&)
{
    // The click may replace this model (a list that reloads itself): the name and the callback
    // must outlive it.
    const juce::String name = names[row];
    callDetached(onClick, name, row);
}

juce::String PresetListBoxModel::getTooltipForRow(int) { return rowTooltip; }
} // namespace quillon
