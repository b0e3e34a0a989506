#pragma once

#include "engine/commands/TrackRecord.h"

// How swing places a track's hits, shared by the message thread, which builds the note lists, and
// the sequencer, which times them again in place when the host moves the swing amount.
namespace quillon::engine
{
// 24ths of a step: the unit of onsets, offsets and ratchet spacing.
inline constexpr int kHitUnitsPerStep = 24;

// The swing amount lists are timed for: 0 (none, also for anything not a positive number) to 1.
double playedSwing(double amount) noexcept;

// With `swingOn` odd steps start `swingDelay` units late and the step's hits share what is left of
// it; without, the event's offset applies and a ratchet splits the whole step.
struct HitTime
{
    double start = 0.0; // units from the window start
    double spacing = 0.0; // units to the step's next ratchet hit
};
HitTime timeHit(int step, int offset, int repeat, int repeats, double swingDelay, bool swingOn) noexcept;

// A list built with places (HitPlace) and timed for this amount already.
bool isTimedFor(const EventList& list, double playedAmount) noexcept;

// Times a list built with places for `amount`: starts, note-offs and ends exactly as a list built
// for that amount has them, in the same order. Allocates nothing. A list without places is left.
void timeNotes(EventList& list, double amount) noexcept;
} // namespace quillon::engine
