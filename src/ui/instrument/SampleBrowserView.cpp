/*
 * Fills two parallel arrays from the choice's rows, names to show and options to report, so that
 * one row index serves both.
 */
#include "ui/instrument/SampleBrowserView.h"

#include "ui/shell/theme/Palette.h"

namespace quillon
{
SampleBrowserView::SampleBrowserView(const TrackSampleChoice& choice, int shownTrack, std::function<void(int)> pick)
    : track(shownTrack), onPick(std::move(pick))
{
    for (const auto& row : sampleListRows(choice))
    {
        names.add(row.name);
        options.push_back(row.option);
    }
    model = std::make_unique<PresetListBoxModel>(names, [this](const juce::String&, int row) {
        // A row outside options, such as -1, picks nothing instead of reading past the vector.
        if (row >= 0 && row < (int) options.size() && onPick)
            onPick(options[(size_t) row]);
    });
    model->hoverBox = &list;

    list.setModel(model.get());
    list.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setRowHeight(19);
    list.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, theme::Palette::surfaceRaised);
    addAndMakeVisible(list);
}

void SampleBrowserView::resized()
{
    // Margins of 13 at the sides and 10 above and below; a smaller view gets an empty list, not a
    // negative size.
    list.setBounds(13, 10, std::max(getWidth() - 26, 0), std::max(getHeight() - 20, 0));
}
} // namespace quillon
