#pragma once

#include <utility>
#include <vector>

namespace quillon
{
class LockGenContext;

// The range an LFO sweeps for a parameter at a tension scale, and whether it moves about the
// track's own value (Pitch only).
struct LfoRange
{
    float low = 0.0f;
    float high = 0.0f;
    bool relative = false;
};

// Whether the range of the parameter depends on a draw (which side a pitch or filter LFO takes).
bool lfoRangeNeedsDraw(int param) noexcept;

// The range for the parameter; u is the side draw, read only where lfoRangeNeedsDraw says so.
LfoRange lfoRange(int param, float tensionScale, double u) noexcept;

// The parameters an LFO may move on the group with their weights, in list order: the list that
// suits the group's first track, without the parameters the group cannot take. Draws which send
// the list offers whenever the group has a usable send.
std::vector<std::pair<int, double>> lfoParameterCandidates(LockGenContext& context, int group);

// Gives one group that has no motion yet a slow LFO on one of its parameters, written at the
// group's hits. shortMotion asks for one or two bars, otherwise four or eight. Marks the chosen
// group used even when no attempt moves enough to be kept.
void addLfoMotion(LockGenContext& context, bool shortMotion);
} // namespace quillon
