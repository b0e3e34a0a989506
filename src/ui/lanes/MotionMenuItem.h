#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quillon
{
// A motion menu item that looks like a plain item and also reports when the pointer moves onto it
// or leaves it, so the lock lanes can preview the motion under the pointer. Choosing it closes the
// menu with its id like a plain item.
class MotionMenuItem : public juce::PopupMenu::CustomComponent
{
public:
    MotionMenuItem(const juce::String& text, std::function<void(bool)> onHighlight);
    ~MotionMenuItem() override;

    // Reports a change of the highlight state on the message thread, then draws the item.
    void paint(juce::Graphics& g) override;
    void getIdealSize(int& width, int& height) override;

    juce::String text;
    std::function<void(bool)> onHighlight;
    bool lastHighlighted = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MotionMenuItem)
};
} // namespace quillon
