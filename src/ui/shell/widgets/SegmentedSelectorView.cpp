/*
 * Shows three mutually exclusive buttons, each tied by index to an integer value. User clicks go
 * through the button callbacks to the delegate, while showValue changes the toggles silently, so
 * the owner can mirror its state without a feedback loop. The view stores no selection beyond the
 * buttons' toggle states.
 */
#include "ui/shell/widgets/SegmentedSelectorView.h"

#include <algorithm>

#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ThreeInARow.h"
#include "ui/shell/widgets/WidgetFrame.h"

namespace quillon
{
SegmentedSelectorView::SegmentedSelectorView(juce::String label0, juce::String label1, juce::String label2,
                                             SegmentedSelectorViewDelegate* selectorDelegate, juce::String tooltip,
                                             std::array<int, 3> segmentValues)
    : segmentButtons { &segments[0], &segments[1], &segments[2] }, delegate(selectorDelegate),
      tooltipText(std::move(tooltip)), values(segmentValues)
{
    const std::array<juce::String, 3> labels { label0, label1, label2 };
    for (size_t i = 0; i < segments.size(); ++i)
    {
        auto& segment = segments[i];
        segment.setButtonText(labels[i]);
        segment.setClickingTogglesState(true);
        // Radio groups work among siblings of one parent, so several selectors can share the same
        // id without affecting each other.
        segment.setRadioGroupId(radioGroup);
        segment.setLookAndFeel(&lookAndFeel);
        segment.setTooltip(tooltipText);
        segment.onClick = [this, i] {
            // The delegate is not owned; when set, it must stay valid for as long as clicks can
            // arrive.
            if (delegate != nullptr)
                delegate->onDidSelectSegment(values[i], this);
        };
        addAndMakeVisible(segment);
    }
}

SegmentedSelectorView::~SegmentedSelectorView()
{
    // The look and feel is declared after the segments and is therefore destroyed before them, so
    // they must let go of it here.
    for (auto& segment : segments)
        segment.setLookAndFeel(nullptr);
}

void SegmentedSelectorView::showValue(int value)
{
    for (size_t i = 0; i < segments.size(); ++i)
        segments[i].setToggleState(value == values[i], juce::dontSendNotification);
}

void SegmentedSelectorView::setSegmentTooltip(const juce::String& text)
{
    setTooltip(text);
    for (auto& segment : segments)
        segment.setTooltip(text);
}

void SegmentedSelectorView::paint(juce::Graphics& g)
{
    const auto frame = widgetFrame(*this);
    g.setColour(theme::Palette::surface);
    g.fillRoundedRectangle(frame, 6.0f);
    g.setColour(theme::Palette::outline);
    g.drawRoundedRectangle(frame, 6.0f, 1.0f);
}

void SegmentedSelectorView::resized()
{
    // A view 100 px wide gives inner = 96 and a segment width of (96 - 4) / 3 = 30. The lower
    // bound of 0 covers views smaller than the frame.
    const int inner = std::max(getWidth() - 4, 0);
    const auto boxes = threeInARow(2, 2, inner, std::max(getHeight() - 4, 0), (inner - 4) / 3, 2);
    for (size_t i = 0; i < segments.size(); ++i)
        segments[i].setBounds(boxes[i]);
}
} // namespace quillon
