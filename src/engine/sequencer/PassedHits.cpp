/*
 * Keeps two bitsets per track, indexed by hit number, that carry what has passed and what is still
 * to come across a list replacement.
 */
#include "engine/sequencer/PassedHits.h"

namespace quillon::engine
{
void PassedHits::remember(int track, const EventList& events, double at) noexcept
{
    if (track < 0 || track >= kNumTracks)
        return;
    auto& passedOnes = passedHits[(std::size_t) track];
    auto& comingOnes = comingHits[(std::size_t) track];
    // With `at` 100, a hit at tick 100 has passed and one at 101 is coming.
    for (const auto& e : events)
        if (known(e))
            ((double) e.startTick <= at ? passedOnes : comingOnes).set((std::size_t) e.hit);
    remembered = true;
}

void PassedHits::forgetOwed() noexcept
{
    for (auto& coming : comingHits)
        coming.reset();
}

void PassedHits::clear() noexcept
{
    if (! remembered)
        return;
    for (auto& p : passedHits)
        p.reset();
    forgetOwed();
    remembered = false;
}
} // namespace quillon::engine
