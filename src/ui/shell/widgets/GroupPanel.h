#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// A titled group's themed panel, outlined in accent while highlighted. Takes no clicks.
class GroupPanel : public juce::Component
{
public:
    GroupPanel();

    bool highlighted = false;
    void setHighlighted(bool shouldBeHighlighted);

    // Half the frame's height, at most 21.
    float cornerRadius() const;

    void paint(juce::Graphics&) override;
};

// The product's word drawn from an alpha mask: its first 23/27 in the text colour, the rest in
// accent. Takes no clicks.
class Wordmark : public juce::Component
{
public:
    Wordmark();

    juce::Image image;

    void paint(juce::Graphics&) override;
};
} // namespace quillon::theme
