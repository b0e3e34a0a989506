#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

#include "ui/instrument/EqBandTable.h"

namespace quillon
{
// Where everything of the EQ editor goes in an editor of `width` x `height`: the top row of
// buttons, the curve, and the band columns with their three knobs at the bottom.
struct EqEditorLayout
{
    EqEditorLayout(int width, int height);

    juce::Rectangle<int> caption, previous, track, next, mute, solo, bypass, reset, done;
    juce::Rectangle<int> curve, bandsArea;
    // Band-major, Freq, Gain and Q of each band.
    std::array<juce::Rectangle<int>, kNumEqDisplayBands * kNumEqKinds> knobs;

    int columnWidth() const noexcept { return bandsArea.getWidth() / kNumEqDisplayBands; }
    int columnX(int band) const noexcept { return bandsArea.getX() + band * columnWidth(); }
};
} // namespace quillon
