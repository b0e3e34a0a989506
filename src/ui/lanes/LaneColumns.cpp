/*
 * Derives the step grid from the view width alone, so drawing and hit testing share the same
 * edges.
 */
#include "ui/lanes/LaneColumns.h"

namespace quillon::lanecolumns
{
// The 18 px are three gaps of 6 px: a width of 789 gives groups of 160 and cells of 38.5.
float groupWidth(float viewWidth) { return (viewWidth - labelWidth - 18.0f) / 4.0f; }

float cellWidth(float viewWidth) { return (groupWidth(viewWidth) - 6.0f) / 4.0f; }

float columnX(float viewWidth, int column)
{
    const float g = groupWidth(viewWidth);
    const float c = cellWidth(viewWidth);
    return labelWidth + (float) (column / 4) * (g + 6.0f) + (float) (column % 4) * (c + 2.0f);
}

int columnAt(float viewWidth, float x)
{
    if (x < labelWidth)
        return -1;
    const float c = cellWidth(viewWidth);
    for (int k = 0; k < 16; ++k)
        if (columnX(viewWidth, k) + c + 3.0f > x)
            return k;
    return 15;
}
} // namespace quillon::lanecolumns
