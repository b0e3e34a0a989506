/*
 * Stacks a label strip, the slider and a value strip. Label and value are painted here, while the
 * slider is a child, so a new value has to repaint this component as well.
 */
#include "ui/lanes/FXParamKnob.h"

#include <algorithm>

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;

namespace
{
constexpr int kStripHeight = 14;
constexpr int kSliderTop = 15;
constexpr double kDragPixelsForWholeRange = 180.0;
} // namespace

FXParamKnob::FXParamKnob()
{
    slider.setLookAndFeel(&lookAndFeel);
    slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider.setMouseDragSensitivity((int) kDragPixelsForWholeRange);
    // An owner that sets its own handler replaces this one and must repaint the knob itself.
    slider.onValueChange = [this] { repaint(); };
    addAndMakeVisible(slider);
}

FXParamKnob::~FXParamKnob() { slider.setLookAndFeel(nullptr); }

void FXParamKnob::resized()
{
    const int h = getHeight();
    // At 70 px high the slider gets 40 px, from 15 to 55; at 30 px or less it gets 0, not a
    // negative height.
    slider.setBounds(0, kSliderTop, getWidth(), std::max(h - kSliderTop, kSliderTop) - kSliderTop);
}

void FXParamKnob::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setFont(isLevel ? theme::Fonts::semiBold(12.0f) : theme::Fonts::regular(12.0f));
    g.setColour(isLevel ? Palette::textPrimary : Palette::textSecondary);
    g.drawText(label, 0, 0, w, std::min(h, kStripHeight), juce::Justification::centred, true);

    // The label strip has priority: at 20 px high, 6 px are left for the value.
    const int valueHeight = std::min(kStripHeight, std::max(h - kStripHeight, 0));
    g.setFont(theme::Fonts::regular(12.0f));
    g.setColour(Palette::textPrimary);
    g.drawText(valueText(), 0, h - valueHeight, w, valueHeight, juce::Justification::centred, true);
}
} // namespace quillon
