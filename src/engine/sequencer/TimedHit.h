#pragma once

#include <cstdint>

namespace quillon::engine
{
// One hit of a step on its way to becoming a note: times in 24ths of a step from the loop window's
// start, before they are turned into ticks.
struct TimedHit
{
    double start = 0.0;
    double nextStart = 0.0; // the next hit's start, or the window end for the last one
    double length = 0.0;
    int32_t velocity = 0;
    int32_t step = 0; // step index from the window start
    int32_t repeat = 0; // 0 for the step's own hit, 1.. for ratchet repeats
};
} // namespace quillon::engine
