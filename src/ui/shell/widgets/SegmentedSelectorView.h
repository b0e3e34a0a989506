#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/theme/SegmentedSelectorLookAndFeel.h"

namespace quillon
{
class SegmentedSelectorView;

class SegmentedSelectorViewDelegate
{
public:
    virtual ~SegmentedSelectorViewDelegate() = default;
    virtual void onDidSelectSegment(int value, SegmentedSelectorView* sender) = 0;
};

// Three radio segments in a rounded frame; each stands for a value. A click reports the value
// to the delegate (a switch reports the old segment first, then the new one).
class SegmentedSelectorView : public juce::Component,
                              public juce::SettableTooltipClient
{
public:
    SegmentedSelectorView(juce::String label0, juce::String label1, juce::String label2,
                          SegmentedSelectorViewDelegate* delegate, juce::String tooltip, std::array<int, 3> values);
    ~SegmentedSelectorView() override;

    std::array<juce::TextButton, 3> segments;
    std::array<juce::TextButton*, 3> segmentButtons;
    SegmentedSelectorLookAndFeel lookAndFeel;
    SegmentedSelectorViewDelegate* delegate;
    juce::String tooltipText;
    std::array<int, 3> values;

    // Shows `value` without telling the delegate; a value of no segment selects none.
    void showValue(int value);
    // The new tooltip of the view and its three segments.
    void setSegmentTooltip(const juce::String& text);

    void paint(juce::Graphics&) override;
    void resized() override;

    static constexpr int radioGroup = 123;
};
} // namespace quillon
