#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The instrument area's and EQ editor's fixed-colour look (navy base, orange fill): toggles,
// labels, bar sliders and pie knobs. Not themed.
class CustomLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr juce::uint32 baseColour = 0xff141f33;
    static constexpr juce::uint32 fillColour = 0xffdf740c;

    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
    void drawLabel(juce::Graphics&, juce::Label&) override;
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};
} // namespace quillon
