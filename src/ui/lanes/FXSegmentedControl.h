#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// A row of labelled segments of which one is selected, in the FX preset editor. Segments share the
// width in proportion to their labels' natural widths.
class FXSegmentedControl : public juce::Component,
                           public juce::SettableTooltipClient
{
public:
    FXSegmentedControl();

    std::function<void(int index)> onChange;
    juce::StringArray items;
    int selectedIndex = 0;
    int hoveredIndex = -1;
    juce::Colour colour;

    // A label's width before scaling: max(its SemiBold 12 px width, 14) + 12.
    static int naturalWidth(const juce::String& label);
    // 6 + the natural widths of the items: the width the control asks for.
    static int preferredWidth(const juce::StringArray& labels);

    juce::Rectangle<int> segmentBounds(int index) const;
    // The segment whose x range holds x, or -1.
    int segmentAt(float x) const;

    // Replaces the items (and repaints) only when they differ.
    void setItems(const juce::StringArray& labels);
    void setSelectedIndex(int index);

    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
};
} // namespace quillon
