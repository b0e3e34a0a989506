#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// For call-out boxes whose content draws its own panel: no background, border or corner.
class EmptyCallOutBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawCallOutBoxBackground(juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
    int getCallOutBoxBorderSize(const juce::CallOutBox&) override { return 0; }
    float getCallOutBoxCornerSize(const juce::CallOutBox&) override { return 0.0f; }
};
} // namespace quillon::theme
