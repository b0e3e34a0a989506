/*
 * Divides an editor of a given size into rectangles, once, in the constructor. The button row and
 * the bands at the bottom claim their height first, and the curve takes what is left between them.
 * columnWidth() and columnX() derive from bandsArea, so the constructor sets that before it places
 * the knobs.
 */
#include "ui/instrument/EqEditorLayout.h"

#include <algorithm>

namespace quillon
{
EqEditorLayout::EqEditorLayout(int w, int h)
{
    const int b = std::max(0, w - 24), d = std::max(0, h - 20);
    const int r = std::min(d, 22);
    const int left = 12, right = 12 + b;

    // Left to right from the caption, then right to left from DONE; widths clip to what is free.
    int x = left;
    const auto fromLeft = [&](int gap, int width) {
        x = std::min(x + gap, right);
        const juce::Rectangle<int> cell(x, 10, std::min(width, right - x), r);
        x += cell.getWidth();
        return cell;
    };
    caption = fromLeft(0, 34);
    previous = fromLeft(0, 22);
    track = fromLeft(4, 84);
    next = fromLeft(4, 22);
    mute = fromLeft(10, 22);
    solo = fromLeft(4, 22);

    int end = right;
    const auto fromRight = [&](int gap, int width) {
        end = std::max(end - gap, left);
        const int cellWidth = std::min(width, end - left);
        end -= cellWidth;
        return juce::Rectangle<int>(end, 10, cellWidth, r);
    };
    done = fromRight(0, 56);
    reset = fromRight(6, 56);
    bypass = fromRight(6, 64);

    // With h = 300, d is 280, r 22 and k 82, which leaves c = 176: the bands start at y 208 and
    // the curve gets 160 between two gaps of 8.
    const int k = std::min(d - r, 82);
    const int c = d - r - k;
    bandsArea = { 12, 10 + r + c, b, k };
    const int gap = std::min(8, c / 2);
    curve = { 12, 10 + r + gap, b, c - 2 * gap };

    const int column = columnWidth();
    // Six pixels stay free at each side of a column: a column of 100 gives knobs 29 wide, at 6, 35
    // and 64.
    const int usable = column >= 13 ? column - 12 : 0;
    const int knobWidth = usable / 3;
    const int knobHeight = std::max(0, bandsArea.getHeight() - 22);
    for (int band = 0; band < kNumEqDisplayBands; ++band)
    {
        const int columnEnd = columnX(band) + column;
        for (int kind = 0; kind < kNumEqKinds; ++kind)
        {
            const int knobX = columnX(band) + 6 + kind * knobWidth;
            knobs[(size_t) (band * kNumEqKinds + kind)] = { knobX, bandsArea.getY() + 22,
                                                            std::clamp(columnEnd - knobX, 0, knobWidth), knobHeight };
        }
    }
}
} // namespace quillon
