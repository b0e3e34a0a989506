/*
 * Works out which loop handle a press takes, which bar edge is nearest and what range a move
 * gives, from plain values without any component state.
 */
#include "ui/beateditor/LoopStripHandles.h"

#include <algorithm>
#include <cmath>

namespace quillon::loopstrip
{
int pickHandle(const std::array<float, 9>& barEdges, int startBar, int endBar, float x)
{
    startBar = std::clamp(startBar, 0, 7);
    endBar = std::clamp(endBar, 0, 7);
    // Measured to the middle of the handle, which is 4 px wide and lies inside its bar.
    const float dStart = std::abs(x - (barEdges[(size_t) startBar] + 2.0f));
    const float dEnd = std::abs(x - (barEdges[(size_t) endBar + 1] - 2.0f));
    if (dStart <= 10.0f && dStart <= dEnd)
        return startHandle;
    if (dEnd <= 10.0f)
        return endHandle;
    return none;
}

int nearestEdge(const std::array<float, 9>& barEdges, float x)
{
    int nearest = 0;
    for (int i = 1; i < 9; ++i)
        if (std::abs(x - barEdges[(size_t) i]) < std::abs(x - barEdges[(size_t) nearest]))
            nearest = i;
    return nearest;
}

Range moveHandle(int handle, int edge, Range range)
{
    // The end bar is one less than its right edge. From bars 2 to 5, dragging the start to edge 7
    // stops at bar 5, and dragging the end to edge 1 stops at bar 2.
    if (handle == startHandle)
        range.startBar = std::min(edge, range.endBar);
    else if (handle == endHandle)
        range.endBar = std::max(edge - 1, range.startBar);
    return range;
}
} // namespace quillon::loopstrip
