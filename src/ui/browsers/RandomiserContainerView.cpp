/*
 * Holds the randomiser panel and closes itself on a press outside it. Closing takes the backdrop
 * out of its parent but destroys neither it nor the panel, so the panel's timer has to be stopped
 * by hand.
 */
#include "ui/browsers/RandomiserContainerView.h"

#include "ui/browsers/RandomiserView.h"

namespace quillon
{
RandomiserContainerView::RandomiserContainerView(QuillonAudioProcessor& owner, ProjectStateService& project,
                                                 std::function<void()> close)
    : processor(owner), projectState(project), onClose(std::move(close))
{
    setOpaque(false);
}

RandomiserContainerView::~RandomiserContainerView() = default;

void RandomiserContainerView::setContent(std::unique_ptr<RandomiserView> panel, juce::Rectangle<int> bounds)
{
    // The old panel leaves the component tree before the assignment below destroys it; passing
    // null just empties the backdrop.
    if (content != nullptr)
        removeChildComponent(content.get());
    content = std::move(panel);
    if (content == nullptr)
        return;
    content->setBounds(bounds);
    addAndMakeVisible(*content);
}

void RandomiserContainerView::mouseDown(const juce::MouseEvent& event)
{
    if (content != nullptr && content->getBounds().contains(event.getEventRelativeTo(this).getPosition()))
        return;
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    if (content != nullptr)
        content->stopTimer();
    // Called last, when the backdrop is already detached and the timer stopped.
    if (onClose)
        onClose();
}
} // namespace quillon
