#pragma once

#include <cfloat>
#include <cstdint>
#include <type_traits>

namespace quillon::engine
{
// A fired hit waiting for its MIDI note-off or for the end of its sound, in absolute ticks.
struct PendingNote
{
    int64_t startTick = 0;
    int64_t dueTick = 0;
    uint8_t note = 0;
    uint8_t velocity = 0;
    uint8_t channelIndex = 0; // MIDI channel - 1
    bool isMidi = false;
};

static_assert(std::is_trivially_copyable_v<PendingNote>, "pending notes travel through a lock-free queue");
} // namespace quillon::engine
