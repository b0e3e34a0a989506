#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// A drop-down selector: raised fill, an outline that turns accent while its list is open, a
// chevron at the right and left-aligned text at `fontSize`.
class SelectLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit SelectLookAndFeel(float textSize = 16.0f) : fontSize(textSize) {}

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;

    float fontSize;
};
} // namespace quillon::theme
