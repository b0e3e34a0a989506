/*
 * Holds a genre panel in the popup backdrop and closes the popup when, as the panel's delegate, it
 * hears of a choice.
 */
#include "ui/browsers/GenreBrowserContainerView.h"

#include "ui/browsers/GenreBrowserComponent.h"

namespace quillon
{
GenreBrowserContainerView::GenreBrowserContainerView(ProjectStateService& project, juce::Rectangle<int> bounds,
                                                     std::function<void()> close)
    : PopupBackdrop(bounds, std::move(close)), projectState(project)
{
}

void GenreBrowserContainerView::setContent(std::unique_ptr<GenreBrowserComponent> content)
{
    setPanel(std::move(content));
}

GenreBrowserComponent* GenreBrowserContainerView::getContent() const noexcept
{
    // The cast holds because setContent accepts no other panel type; with no panel it gives null.
    return static_cast<GenreBrowserComponent*>(getPanel());
}

void GenreBrowserContainerView::onDidSelectGenre(const juce::String&)
{
    if (getPanel() != nullptr)
        close();
}
} // namespace quillon
