#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// A filled accent call-to-action button, a little brighter under the mouse.
class CustomLookAndFeel3B : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
};
} // namespace quillon
