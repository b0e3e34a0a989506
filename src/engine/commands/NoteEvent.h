#pragma once

#include <cstdint>
#include <type_traits>

#include "model/Sizes.h"

namespace quillon::engine
{
// A step plays at most this many hits (a ratchet of four).
inline constexpr int kMaxHitsPerStep = 4;

// Where a hit lies in its pad, beside the times worked out from it: the sequencer times a list
// again for another swing amount from these alone (see SwingTiming.h), without the project.
struct HitPlace
{
    double ticksPerStep = 0.0; // of the list as built (the project's tick settings)
    double swingTimedFor = 0.0; // the swing amount, 0..1, the times are for
    int32_t step = 0; // from the loop window's start
    int32_t offset = 0; // the event's own offset in 24ths of a step, played without swing
    int32_t order = 0; // place in the list as built, which orders hits with the same start
    int32_t windowSteps = 0; // the loop window's length
    uint8_t repeat = 0; // 0 for the step's own hit, 1.. for ratchet repeats
    uint8_t repeats = 1; // hits of the step
    bool swings = false; // the track's swing flag
    bool placed = false; // false: the list was built without places, its times stay as they are
};

// One hit of one track, in ticks from the loop start (96,000 per quarter note). Swing, offsets and
// ratchets are already applied when the list is built; the sequencer times the list again when the
// host's swing moves.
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
    HitPlace place;
};

static_assert(std::is_trivially_copyable_v<NoteEvent>, "event lists are copied as plain records");
} // namespace quillon::engine
