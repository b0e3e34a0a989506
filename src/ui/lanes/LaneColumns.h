#pragma once

namespace quillon::lanecolumns
{
// The sixteen step columns shared by the FX rows and the parameter lanes: a label column left of
// x = 131, then four groups (beats) of four cells that fill the rest of the width, 2 px between
// cells and 6 px between groups.
inline constexpr float labelWidth = 131.0f;

float groupWidth(float viewWidth);
float cellWidth(float viewWidth);
// Left edge of column 0..15.
float columnX(float viewWidth, int column);

// The column under x: -1 in the label column, otherwise the first column whose right edge + 3 px
// lies beyond x (the slack counts for the cell left of a gap), 15 past the last one.
int columnAt(float viewWidth, float x);
} // namespace quillon::lanecolumns
