#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

#include "model/Sizes.h"

namespace quillon
{
// The track strip's twelve tiles in three rows of four, 8 apart: KICK .. H HAT bottom row from
// the left up to CABASA at the top right, as the tracks sit on a drum pad controller.
std::array<juce::Rectangle<int>, kNumTracks> instrumentThumbnailGrid(int width, int height);

// Inside one tile: the type icon's box at the right, the lock's box left of it when locked, and
// what is left for the name. The icon boxes keep their size; only the name box shrinks.
struct InstrumentThumbnailBoxes
{
    juce::Rectangle<float> typeIcon;
    juce::Rectangle<float> lockIcon; // empty when not locked
    juce::Rectangle<float> name;

    static InstrumentThumbnailBoxes forTile(int width, int height, bool locked);
};
} // namespace quillon
