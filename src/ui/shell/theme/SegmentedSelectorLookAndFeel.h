#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// Segments of a segmented selector and the generator's layer chips ("chip", "allHeld").
class SegmentedSelectorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
};
} // namespace quillon
