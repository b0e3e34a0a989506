#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// An image button: the on image while toggled on (when there is one), shrunk to fit and centred,
// half transparent while disabled.
class PngIconButton : public juce::Button
{
public:
    PngIconButton(const juce::String& name, juce::Image normal, juce::Image on);

    juce::Image normalImage;
    juce::Image onImage;
    bool fullOpacityOnHover = true;

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Where an image of that size goes in a w x h button: shrunk to fit, never enlarged, centred.
    static juce::Rectangle<int> imagePlacement(int width, int height, const juce::Image& image);
};

// An image shown as a button that never changes with its state.
class StaticPngIconButton : public juce::Button
{
public:
    StaticPngIconButton(const juce::String& name, juce::Image image);

    juce::Image image;

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
} // namespace quillon
