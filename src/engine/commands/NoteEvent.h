#pragma once

#include <cstdint>
#include <type_traits>

#include "model/Sizes.h"

namespace quillon::engine
{
// A step plays at most this many hits (a ratchet of four).
inline constexpr int kMaxHitsPerStep = 4;

// One hit of one track, in ticks from the loop start (96,000 per quarter note). Swing, offsets and
// ratchets are already applied when the list is built.
struct NoteEvent
{
    int64_t flags = 0;
    int64_t startTick = 0;
    int64_t noteOffTick = 0; // when a MIDI-routed hit's note-off is due
    int64_t endTick = 0; // when the hit stops sounding
    int32_t trackNote = 0; // the track's note when the list was built; playback reads the current one
    int32_t velocity = 1; // 1..127
    // Which hit of the loop window this is, kept when a rebuild moves it (swing, offsets):
    // step * kMaxHitsPerStep + repeat, or -1 where that is not known.
    int32_t hit = -1;
    uint8_t locks[kNumLockParameters] = {}; // lock bytes of the hit's step, 0 = not locked
};

static_assert(std::is_trivially_copyable_v<NoteEvent>, "event lists are copied as plain records");
} // namespace quillon::engine
