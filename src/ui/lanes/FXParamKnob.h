#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/theme/FlatKnobLookAndFeel.h"

namespace quillon
{
// One parameter of the FX preset editor: a flat rotary slider under its label, with the slider's
// value text below it. The owner sets the range, the text and the handlers of `slider`.
class FXParamKnob : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    FXParamKnob();
    ~FXParamKnob() override;

    theme::FlatKnobLookAndFeel lookAndFeel;
    juce::Slider slider;
    juce::String label;
    bool isLevel = false;

    void paint(juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override { return slider.getTooltip(); }

    // The text of the slider's current value, as painted under the knob.
    juce::String valueText() { return slider.getTextFromValue(slider.getValue()); }
};
} // namespace quillon
