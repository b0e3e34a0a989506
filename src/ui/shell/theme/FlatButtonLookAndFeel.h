#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// A flat rounded text button: accent fill when on, a raised fill otherwise (none at rest for a
// "ghost" button), and an outline.
class FlatButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;

    // 6 above 21 px of height, else 4.
    static float cornerRadius(int height);
    static juce::Font font(const juce::Button& button);
};
} // namespace quillon::theme
