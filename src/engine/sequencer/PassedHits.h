#pragma once

#include <array>
#include <bitset>

#include "engine/commands/TrackRecord.h"

namespace quillon::engine
{
// The hits of the playing loop that the position has passed in this pass, kept across new event
// lists (a swing, an offset or a pad edit) that come while it plays. A hit is known by its `hit`
// number, which a rebuild keeps for the same hit of the same step: one that a new list moves ahead
// of the position after it played is not played again, and one that it moves behind the position
// before it played is still owed once. Hits without a number are never remembered.
class PassedHits
{
public:
    static constexpr int maxHits = kNumSteps * kMaxHitsPerStep;

    // Before the track's list is replaced, `at` ticks into the pass: the hits up to `at` have
    // passed (played, or skipped while the track was muted), the later ones are still to come.
    void remember(int track, const EventList& events, double at) noexcept;

    // The position passed this hit of the track in this pass.
    bool passed(int track, const NoteEvent& e) const noexcept
    {
        return remembered && known(e) && passedHits[(std::size_t) track].test((std::size_t) e.hit);
    }

    // The hit was still to come when the list was replaced and has not passed since.
    bool owed(int track, const NoteEvent& e) const noexcept
    {
        return remembered && known(e) && comingHits[(std::size_t) track].test((std::size_t) e.hit)
               && ! passedHits[(std::size_t) track].test((std::size_t) e.hit);
    }

    // After the owed hits were looked for in the new lists.
    void forgetOwed() noexcept;

    // A new pass or another pad: nothing has passed.
    void clear() noexcept;

private:
    static bool known(const NoteEvent& e) noexcept { return e.hit >= 0 && e.hit < maxHits; }

    std::array<std::bitset<maxHits>, kNumTracks> passedHits {};
    std::array<std::bitset<maxHits>, kNumTracks> comingHits {};
    bool remembered = false;
};
} // namespace quillon::engine
