/*
 * Computes pixel boxes from sizes alone, for the strip's grid and for the inside of one tile, with
 * negative sizes clamped to zero.
 */
#include "ui/instrument/InstrumentThumbnailLayout.h"

#include <algorithm>

namespace quillon
{
std::array<juce::Rectangle<int>, kNumTracks> instrumentThumbnailGrid(int width, int height)
{
    // With 424 by 182, cw is 100 and rh is 50: columns start at 0, 108, 216 and 324, rows at 124,
    // 66 and 8. Track 5 is column 1 of the middle row, at (108, 66).
    const int cw = (std::max(width, 0) - 24) / 4;
    const int rh = (std::max(height - 16, 0) - 16) / 3;
    const std::array<int, 4> xs { 0, cw + 8, 2 * cw + 16, 3 * (cw + 8) };
    const std::array<int, 3> ys { 2 * rh + 24, rh + 16, 8 }; // tracks 0..3, 4..7, 8..11
    std::array<juce::Rectangle<int>, kNumTracks> tiles;
    for (int t = 0; t < kNumTracks; ++t)
        tiles[(size_t) t] = { xs[(size_t) (t % 4)], ys[(size_t) (t / 4)], std::max(cw, 0), std::max(rh, 0) };
    return tiles;
}

InstrumentThumbnailBoxes InstrumentThumbnailBoxes::forTile(int width, int height, bool locked)
{
    InstrumentThumbnailBoxes boxes;
    const float h = (float) height;
    float textWidth = (float) std::max(width - 16, 0);

    // Slots are taken from the right. A locked tile 100 wide has 84 to share: 14 for the type icon
    // at x 78, 16 for the lock at 64.5, and 54 left for the name.
    const float typeSlot = std::min(textWidth, 14.0f);
    textWidth -= typeSlot;
    boxes.typeIcon = { 8.0f + textWidth + (typeSlot - 14.0f) / 2.0f, (h - 14.0f) / 2.0f, 14.0f, 14.0f };

    if (locked)
    {
        const float lockSlot = std::min(textWidth, 16.0f);
        textWidth -= lockSlot;
        boxes.lockIcon = { 8.0f + textWidth + (lockSlot - 11.0f) / 2.0f, (h - 11.0f) / 2.0f, 11.0f, 11.0f };
    }
    boxes.name = { 8.0f, 0.0f, textWidth, h };
    return boxes;
}
} // namespace quillon
