#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// A flat rotary knob: a track arc, a value arc (from the middle for a "bipolar" slider), a
// shaded body with a rim and a pointer. Everything scales with the knob's smaller side.
class FlatKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The value arc's start and end angles; they span nothing for a bipolar knob at its middle.
    static std::pair<float, float> valueArc(float position, float startAngle, float endAngle, bool bipolar);
};
} // namespace quillon::theme
