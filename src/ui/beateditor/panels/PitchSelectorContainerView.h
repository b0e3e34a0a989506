#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/processor/NoteLearn.h"
#include "ui/beateditor/panels/PitchSelectorView.h"

class QuillonAudioProcessor;

namespace quillon
{
// Covers the whole root view around an open pitch selector: a press outside the selector closes
// it and gives the note learn back. Paints nothing.
class PitchSelectorContainerView : public juce::Component
{
public:
    PitchSelectorContainerView(QuillonAudioProcessor& processor, int learnCode);
    ~PitchSelectorContainerView() override;

    // Called last when an outside press closed the container; it may destroy the container.
    std::function<void()> onClose;

    // Takes the selector and shows it at `bounds`.
    void showSelector(std::unique_ptr<PitchSelectorView> selector, juce::Rectangle<int> bounds);
    PitchSelectorView* getSelector() const noexcept { return selector.get(); }

    void mouseDown(const juce::MouseEvent&) override;

    const int learnCode;

private:
    NoteLearn noteLearn;
    std::unique_ptr<PitchSelectorView> selector;
};
} // namespace quillon
