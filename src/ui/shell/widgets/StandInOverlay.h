#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The frame of an overlay whose real contents are still to come: a titled panel with a close button
// and a child that takes the keyboard focus, optionally over a dimmed backdrop. The overlay classes
// the root view opens derive from it until their own views are built, so the root view's slots,
// bounds, focus and close paths are the final ones.
class StandInOverlay : public juce::Component
{
public:
    StandInOverlay(const juce::String& title, std::function<void()> onClose);

    juce::String title;
    std::function<void()> onClose;
    juce::TextButton closeButton { "Close" };
    // Stands where the overlay's list or editor takes the keyboard focus.
    juce::Component focusTarget;
    // Full-window overlays dim what lies under their panel.
    bool dimsBackdrop = false;
    // The panel's size inside the overlay; empty means the whole overlay.
    juce::Rectangle<int> panelSize;

    juce::Rectangle<int> panelBounds() const;
    void takeFocus();

    void paint(juce::Graphics&) override;
    void resized() override;
};
} // namespace quillon
