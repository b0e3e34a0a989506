#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The transparent backdrop of a popup panel over the whole root view: it draws the panel's frame
// at `contentBounds`, puts the panel there, and closes on a press outside the panel.
class PopupBackdrop : public juce::Component
{
public:
    PopupBackdrop(juce::Rectangle<int> contentBounds, std::function<void()> onClose);
    ~PopupBackdrop() override;

    // Runs `onClose`, then takes the backdrop off its parent. The owner keeps it until the next
    // opening, so a handler of its own panel can still return through it.
    void close();

    juce::Rectangle<int> contentBounds;
    std::function<void()> onClose;

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent&) override;

protected:
    void setPanel(std::unique_ptr<juce::Component> panel);
    juce::Component* getPanel() const noexcept { return panel.get(); }

private:
    std::unique_ptr<juce::Component> panel;
};
} // namespace quillon
