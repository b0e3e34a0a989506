#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The round button at the start of a row that plays the track's sound.
class TrackPreviewButton : public juce::Component,
                           public juce::SettableTooltipClient
{
public:
    std::function<void()> onPress;
    bool isPressed = false;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override { repaint(); }
    void mouseExit(const juce::MouseEvent&) override { repaint(); }
    void paint(juce::Graphics& g) override;
};
} // namespace quillon
