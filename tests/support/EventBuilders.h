/*
 * Builds beat events for tests and reads single fields back as plain int lists that can be
 * compared directly. The list builder makes its events through hit, and the field readers share
 * fieldOf.
 */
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

// Keeps the order and any duplicates of the given steps; nothing is sorted or merged.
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
    // For example, 4 and 7 give 4, 5, 6, 7; a first step above the last gives an empty list.
    std::vector<int> steps;
    for (int s = first; s <= last; ++s)
        steps.push_back(s);
    return steps;
}

// The member pointer selects the field to read, which must be an int32_t, so the bool ratchet does
// not fit.
inline std::vector<int> fieldOf(const std::vector<BeatEventV3>& events, int32_t BeatEventV3::*field)
{
    std::vector<int> values;
    for (const auto& e : events)
        values.push_back(e.*field);
    return values;
}

inline std::vector<int> stepsOf(const std::vector<BeatEventV3>& events) { return fieldOf(events, &BeatEventV3::step); }
inline std::vector<int> velocitiesOf(const std::vector<BeatEventV3>& events)
{
    return fieldOf(events, &BeatEventV3::velocity);
}
inline std::vector<int> offsetsOf(const std::vector<BeatEventV3>& events)
{
    return fieldOf(events, &BeatEventV3::offset);
}
} // namespace quillon::test
