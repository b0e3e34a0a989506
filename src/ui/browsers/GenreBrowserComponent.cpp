/*
 * Lists the genres and turns a click into a change of the project, a selected row and a call to
 * the delegate, in that order. The names are read once, at construction.
 */
#include "ui/browsers/GenreBrowserComponent.h"

#include "ui/browsers/GenreChoice.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
GenreBrowserComponent::GenreBrowserComponent(ProjectStateService& project, GenreBrowserComponentDelegate* d)
    : projectState(project), delegate(d)
{
    namesModel = std::make_unique<PresetListBoxModel>(
        genreListNames(), [this](const juce::String& genre, int row) { onGenreClicked(genre, row); });
    namesModel->hoverBox = &list;
    list.setModel(namesModel.get());
    list.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setRowHeight(rowHeight);
    list.updateContent();
    addAndMakeVisible(list);
    list.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, theme::Palette::surfaceRaised);
}

// The model and the list point at each other, so they are parted while both still exist.
GenreBrowserComponent::~GenreBrowserComponent() { list.setModel(nullptr); }

void GenreBrowserComponent::onGenreClicked(const juce::String& genre, int row)
{
    // The result is ignored on purpose of the flow below: picking the current genre changes
    // nothing but still reaches the delegate.
    choosePromptGenre(projectState, genre);
    list.selectRow(row, true);
    // Last: the delegate may close the popup that holds this panel.
    if (delegate != nullptr)
        delegate->onDidSelectGenre(genre);
}

void GenreBrowserComponent::resized()
{
    // At a height of 102, the list keeps 82, enough for four rows of 19.
    list.setBounds(13, 10, std::max(0, getWidth() - 26), std::max(0, getHeight() - 20));
}
} // namespace quillon
