#pragma once

#include <vector>

namespace quillon
{
class ProjectStateService;

// The step itself, then, with allBars and a step inside the pad's loop range, the same place in
// every other bar of that range, in bar order.
std::vector<int> stepAcrossLoopBars(const ProjectStateService& service, int beat, int step, bool allBars);
} // namespace quillon
