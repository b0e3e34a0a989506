#pragma once

#include <array>

namespace quillon::loopstrip
{
enum Handle
{
    none = 0,
    startHandle = 1,
    endHandle = 2
};

// The handle a press at strip x takes: the nearer one within 10 px, the start handle on a tie.
int pickHandle(const std::array<float, 9>& barEdges, int startBar, int endBar, float x);

// The index 0..8 of the bar edge nearest to x; the lower index wins a tie.
int nearestEdge(const std::array<float, 9>& barEdges, float x);

struct Range
{
    int startBar = 0;
    int endBar = 7;
};

// Moves the dragged handle to edge r; the handles never cross (a one-bar loop at the least).
Range moveHandle(int handle, int edge, Range range);
} // namespace quillon::loopstrip
