#pragma once

#include <functional>
#include <vector>

#include "model/BeatEvents.h"

namespace quillon::stepedit
{
// Edits one track's event list in place. selectedSteps is ascending, without duplicates and never
// empty when the project state calls it; track (0..11) only seeds random draws.
using EventEdit =
    std::function<void(std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int track)>;
} // namespace quillon::stepedit
