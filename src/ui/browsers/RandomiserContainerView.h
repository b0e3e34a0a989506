#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;
class RandomiserView;

// The randomiser's backdrop over the whole editor: it paints nothing and closes on a press outside
// the panel, which it swallows. Its owner keeps it until the next opening.
class RandomiserContainerView : public juce::Component
{
public:
    RandomiserContainerView(QuillonAudioProcessor& processor, ProjectStateService& projectState,
                            std::function<void()> onClose);
    ~RandomiserContainerView() override;

    // The panel's place in the root view's 1074 x 563 coordinates.
    static juce::Rectangle<int> panelBounds() { return { 440, 124, 236, 165 }; }

    void setContent(std::unique_ptr<RandomiserView> panel, juce::Rectangle<int> bounds);
    RandomiserView* getContent() const noexcept { return content.get(); }

    QuillonAudioProcessor& processor;
    ProjectStateService& projectState;
    std::function<void()> onClose;

    void paint(juce::Graphics&) override {}
    void resized() override {}
    void mouseDown(const juce::MouseEvent&) override;

private:
    std::unique_ptr<RandomiserView> content;
};
} // namespace quillon
