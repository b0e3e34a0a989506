#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

#include "patterns/MotionTemplate.h"

namespace quillon
{
// The shape of a template's first curve in a unit square (x and y from 0 to 1, y up), for the
// small drawing on its menu item: held values as steps, ramps as lines, a flat curve across the
// middle. Points without a value are left out; empty when nothing is left.
std::vector<juce::Point<float>> motionPreviewPath(const motion::Template& motion);

// A motion menu item that looks like a plain item, with a small drawing of its curve at the right
// when it has one, and also reports when the pointer moves onto it or leaves it, so the lock lanes
// can preview the motion under the pointer. Choosing it closes the menu with its id like a plain item.
class MotionMenuItem : public juce::PopupMenu::CustomComponent
{
public:
    static constexpr int previewWidth = 36;

    MotionMenuItem(const juce::String& text, std::function<void(bool)> onHighlight,
                   std::vector<juce::Point<float>> preview = {});
    ~MotionMenuItem() override;

    // Reports a change of the highlight state on the message thread, then draws the item.
    void paint(juce::Graphics& g) override;
    void getIdealSize(int& width, int& height) override;

    juce::String text;
    std::function<void(bool)> onHighlight;
    std::vector<juce::Point<float>> preview;
    bool lastHighlighted = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MotionMenuItem)
};
} // namespace quillon
