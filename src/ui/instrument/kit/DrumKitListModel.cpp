/*
 * Draws the kit panel's list and turns clicks on it into calls on the panel. It holds no list
 * data: each call reads the panel's rows and asks it which entry is selected and which is current.
 * Row numbers and entry numbers differ, since headers and placeholders take rows too, so clicks
 * and tooltips go through entryOfRow() first.
 */
#include "ui/instrument/kit/DrumKitListModel.h"

#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
DrumKitView::ListModel::ListModel(HoverableListBox& box, DrumKitView& owner) : listBox(&box), panel(&owner) {}

int DrumKitView::ListModel::getNumRows() { return (int) panel->rows.size(); }

int DrumKitView::ListModel::entryOfRow(int row) const
{
    if (row < 0 || row >= (int) panel->rows.size())
        return -1;
    const auto& item = panel->rows[(size_t) row];
    return item.kind == kitlist::kit ? item.entry : -1;
}

void DrumKitView::ListModel::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool)
{
    using theme::Palette;
    // The list box may ask for rows past the end of the data, so the number is checked before it
    // indexes rows.
    if (row < 0 || row >= (int) panel->rows.size())
        return;
    const auto& item = panel->rows[(size_t) row];

    if (item.kind == kitlist::header)
    {
        g.setColour(Palette::textMuted);
        g.setFont(theme::Fonts::regular(11.0f, 0.1f));
        g.drawText(item.text, 4, 0, width - 8, height, juce::Justification::centredLeft, true);
        return;
    }
    if (item.kind == kitlist::placeholder)
    {
        g.setColour(Palette::textMuted);
        g.setFont(theme::Fonts::regular(12.0f));
        g.drawText(item.text, 12, 0, width - 16, height, juce::Justification::centredLeft, true);
        return;
    }

    // Selected and current are separate: the plate shows the selected kit, while accent colour and
    // bold text show the loaded one. One row can have both, and a selected row keeps its own plate
    // under the mouse.
    const bool isSelected = item.entry == panel->selectedEntryIndex();
    const bool isHovered = listBox->getHoveredRow() == row;
    const bool isCurrent = item.entry == panel->currentEntryIndex();
    const auto plate = juce::Rectangle<float>(2.0f, 1.0f, (float) width - 4.0f, (float) height - 2.0f);
    if (isSelected)
    {
        g.setColour(Palette::surface);
        g.fillRoundedRectangle(plate, 4.0f);
    }
    else if (isHovered)
    {
        g.setColour(Palette::surfaceRaised.withAlpha((juce::uint8) 0x99));
        g.fillRoundedRectangle(plate, 4.0f);
    }
    g.setColour(isCurrent ? Palette::accent : isHovered ? Palette::textPrimary : Palette::textSecondary);
    g.setFont(isCurrent ? theme::Fonts::semiBold(13.0f) : theme::Fonts::regular(13.0f));
    g.drawText(item.text, 12, 0, width - 16, height, juce::Justification::centredLeft, true);
}

void DrumKitView::ListModel::listBoxItemClicked(int row, const juce::MouseEvent&)
{
    const int entry = entryOfRow(row);
    if (entry < 0)
        return;
    // Naming ends before the selection moves, while the panel still has the kit selected that
    // naming began with.
    panel->_cancelNaming();
    panel->_selectEntry(entry);
}

void DrumKitView::ListModel::listBoxItemDoubleClicked(int row, const juce::MouseEvent&)
{
    const int entry = entryOfRow(row);
    // Loading takes a double click; a header or placeholder gives -1 and is ignored.
    if (entry >= 0)
        panel->_loadEntry(entry);
}

juce::String DrumKitView::ListModel::getTooltipForRow(int row)
{
    return entryOfRow(row) >= 0 ? helpText("kits.row") : juce::String();
}
} // namespace quillon
