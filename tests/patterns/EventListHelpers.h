#pragma once

#include <vector>

#include "model/BeatEvents.h"
#include "patterns/EventEdit.h"

namespace quillon::test
{
inline BeatEventV3 hit(int step, int velocity = 100, int offset = 0, bool ratchet = false, int ratchetCount = 2)
{
    BeatEventV3 e;
    e.step = step;
    e.velocity = velocity;
    e.offset = offset;
    e.ratchet = ratchet;
    e.ratchetCount = ratchetCount;
    return e;
}

inline std::vector<BeatEventV3> hitsAt(const std::vector<int>& steps, int velocity = 100)
{
    std::vector<BeatEventV3> events;
    for (const int s : steps)
        events.push_back(hit(s, velocity));
    return events;
}

// Steps first..last, both included.
inline std::vector<int> stepRange(int first, int last)
{
    std::vector<int> steps;
    for (int s = first; s <= last; ++s)
        steps.push_back(s);
    return steps;
}

inline std::vector<int> fieldOf(const std::vector<BeatEventV3>& events, int32_t BeatEventV3::*field)
{
    std::vector<int> values;
    for (const auto& e : events)
        values.push_back(e.*field);
    return values;
}

inline std::vector<int> stepsOf(const std::vector<BeatEventV3>& events) { return fieldOf(events, &BeatEventV3::step); }
inline std::vector<int> velocitiesOf(const std::vector<BeatEventV3>& events) { return fieldOf(events, &BeatEventV3::velocity); }
inline std::vector<int> offsetsOf(const std::vector<BeatEventV3>& events) { return fieldOf(events, &BeatEventV3::offset); }

inline std::vector<BeatEventV3> applied(const stepedit::EventEdit& edit, std::vector<BeatEventV3> events,
                                        const std::vector<int>& selected, int track = 0)
{
    edit(events, selected, track);
    return events;
}
} // namespace quillon::test
