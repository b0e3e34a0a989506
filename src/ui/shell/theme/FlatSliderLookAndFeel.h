#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// A thin horizontal slider: a 4 px track, an accent fill up to a round thumb, and a plain value box.
class FlatSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Font getLabelFont(juce::Label&) override;
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox(juce::Slider&) override;
};
} // namespace quillon::theme
