#pragma once

#include <array>

#include "generator/GenerationSettings.h"
#include "model/GeneratorVocabulary.h"

namespace quillon
{
// What the stages of one pattern generation tell the stages after them.
struct PatternPass
{
    std::array<int, kNumInstrumentGroups> picks { -1, -1, -1, -1 }; // pattern record per group
    int hatInterval = 0; // the settings' interval, or 0 without a hat pattern
    bool fourOnTheFloor = false; // the kick was set on every quarter step
    bool hatPatternSet = false; // the hats were written whole, not taken from the library
    bool breakbeatApplied = false; // KICK and SNARE come from a breakbeat template
    std::array<bool, kNumTracks> touched {}; // got a last-step hit or ratchet
};

// True when one of the group's tracks is to be generated.
inline bool isGroupSelected(const GenerationSettings& settings, int group)
{
    for (const auto t : tracksOfInstrumentGroup(group))
        if (settings.trackSelected[(size_t) t])
            return true;
    return false;
}
} // namespace quillon
