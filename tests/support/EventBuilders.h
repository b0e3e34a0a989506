#pragma once

#include <vector>

#include "model/BeatEvents.h"

namespace quillon::test
{
inline BeatEventV3 hit(int step, int velocity = 100, int offset = 0, bool ratchet = false, int ratchetCount = 2)
{
    BeatEventV3 event;
    event.step = step;
    event.offset = offset;
    event.velocity = velocity;
    event.ratchet = ratchet;
    event.ratchetCount = ratchetCount;
    return event;
}

inline std::vector<int> stepsOf(const std::vector<BeatEventV3>& events)
{
    std::vector<int> steps;
    for (const auto& e : events)
        steps.push_back(e.step);
    return steps;
}
} // namespace quillon::test
