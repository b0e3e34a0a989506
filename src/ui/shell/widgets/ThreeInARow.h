#pragma once

#include <algorithm>
#include <array>

#include <juce_graphics/juce_graphics.h>

namespace quillon
{
// Three boxes side by side from (x, y) within `width`: the first two `each` wide, `gap` apart,
// and the third taking what remains. A box never gets a negative width when space runs out.
inline std::array<juce::Rectangle<int>, 3> threeInARow(int x, int y, int width, int height, int each, int gap)
{
    std::array<juce::Rectangle<int>, 3> boxes;
    int remaining = std::max(width, 0);
    const auto take = [&](int wanted) {
        const int taken = std::max(std::min(remaining, wanted), 0);
        const int at = x;
        x += taken;
        remaining -= taken;
        return juce::Rectangle<int>(at, y, taken, height);
    };
    boxes[0] = take(each);
    take(gap);
    boxes[1] = take(each);
    take(gap);
    boxes[2] = take(remaining);
    return boxes;
}
} // namespace quillon
