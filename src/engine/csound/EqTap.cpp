/*
 * Passes the two track choices to relaxed atomics on the engine, independent of each other, and
 * drains the analyser's samples through it.
 */
#include "engine/csound/EqTap.h"

#include "engine/csound/Csound.h"

namespace quillon
{
void EqTap::setTapTrack(int track) noexcept
{
    // The storage is requested before the track number is stored; none needs no storage.
    if (track != none)
        engine.makeEqTapStorage();
    engine.eqTapTrack.store(track, std::memory_order_relaxed);
}

void EqTap::setBypassTrack(int track) noexcept { engine.eqBypassTrack.store(track, std::memory_order_relaxed); }

int EqTap::tapTrack() const noexcept { return engine.eqTapTrack.load(std::memory_order_relaxed); }

int EqTap::bypassTrack() const noexcept { return engine.eqBypassTrack.load(std::memory_order_relaxed); }

int EqTap::read(float* dest, int max) noexcept { return engine.readEqTap(dest, max); }
} // namespace quillon
