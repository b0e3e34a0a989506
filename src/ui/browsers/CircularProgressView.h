#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// A ring with a hand at `progress` of a full turn clockwise from 12 o'clock; a value outside 0..1
// (the player's -1 among them) shows the ring alone.
class CircularProgressView : public juce::Component
{
public:
    CircularProgressView();

    float progress = -1.0f;

    void paint(juce::Graphics&) override;
};
} // namespace quillon
