#include "ui/beateditor/TrackRowLayout.h"

#include <cmath>

namespace quillon::trackrow
{
std::array<juce::Rectangle<int>, 16> stepBounds(int rowWidth)
{
    const float start = (float) firstStepX;
    // The 18 is three group gaps of 6. A row 541 wide gives groups of 98 and steps of 23, and the
    // last step runs from 518 to 541.
    const float groupWidth = ((float) rowWidth - start - 18.0f) / 4.0f;
    const float groupStride = groupWidth + 6.0f;
    const float stepWidth = (groupWidth - 6.0f) / 4.0f;
    const float stepStride = stepWidth + 2.0f;

    // Each position is computed from the row's start and only then truncated, so lost fractions do
    // not add up. In a row too narrow the width stops at 0.
    std::array<juce::Rectangle<int>, 16> steps;
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k)
            steps[(size_t) (4 * j + k)] = { (int) (start + (float) j * groupStride + (float) k * stepStride), 0,
                                            std::max(0, (int) stepWidth), 17 };
    return steps;
}

int stepColumnAt(const std::array<juce::Rectangle<int>, 16>& steps, float x)
{
    const int px = (int) std::lround(x);
    for (int i = 0; i < (int) steps.size(); ++i)
        if (px >= steps[(size_t) i].getX() && px < steps[(size_t) i].getRight())
            return i;
    return -1;
}
} // namespace quillon::trackrow
