#pragma once

#include <memory>
#include <vector>

#include "model/BeatSlotData.h"

namespace quillon
{
// A pad's events cut into bars: [bar][k], k = track when ascending, else 11 - track (the order of
// the editor's rows, top down). Each bar holds 128 / barCount steps. A pad outside the list gives
// empty bars.
using BeatBars = std::vector<std::vector<std::vector<BeatEventV3>>>;
BeatBars splitBeatIntoBars(const std::vector<std::unique_ptr<BeatSlotData>>& beatSlots, int beat, int barCount,
                           bool ascending);

// One bar of a pad as dots: 12 rows of 16 flags, row 0 = track 11 (CABASA) at the top.
using BarGrid = std::vector<std::vector<bool>>;
std::vector<BarGrid> makeBarGrids(const std::vector<std::unique_ptr<BeatSlotData>>& beatSlots, int beat);
} // namespace quillon
