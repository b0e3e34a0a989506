#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The randomiser's level buttons: a soft accent pill when on, a quiet outlined cell otherwise.
class RandomiserSliderCustomLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
};
} // namespace quillon
