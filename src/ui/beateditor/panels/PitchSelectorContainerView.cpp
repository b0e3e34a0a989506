#include "ui/beateditor/panels/PitchSelectorContainerView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/shell/widgets/DetachedCall.h"

namespace quillon
{
PitchSelectorContainerView::PitchSelectorContainerView(QuillonAudioProcessor& processor, int code)
    : learnCode(code), noteLearn(processor.pitchListen, processor.lastNoteOn)
{
    setOpaque(false);
}

PitchSelectorContainerView::~PitchSelectorContainerView() = default;

void PitchSelectorContainerView::showSelector(std::unique_ptr<PitchSelectorView> newSelector,
                                              juce::Rectangle<int> bounds)
{
    selector = std::move(newSelector);
    if (selector == nullptr)
        return;
    selector->setBounds(bounds);
    addAndMakeVisible(*selector);
}

void PitchSelectorContainerView::mouseDown(const juce::MouseEvent& event)
{
    if (selector != nullptr && selector->getBounds().contains(event.getPosition()))
        return;
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    if (selector != nullptr)
        selector->stopListening();
    // Only our own code is given back: a learn another view started meanwhile goes on.
    noteLearn.release(learnCode);
    // May destroy this container: nothing below may touch it.
    callDetached(onClose);
}
} // namespace quillon
