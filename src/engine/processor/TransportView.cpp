/*
 * Holds references to atomics owned elsewhere, so those must outlive the view, and checks a
 * track's range before it indexes the player's array.
 */
#include "engine/processor/TransportView.h"

namespace quillon
{
TransportView::TransportView(const std::atomic<bool>& isPlaying, const std::atomic<bool>& syncEnabled,
                             const engine::Player& sequencer) noexcept
    : playing(isPlaying), sync(syncEnabled), player(sequencer)
{
}

bool TransportView::isSounding(int track) const noexcept
{
    if (track < 0 || track >= kNumTracks)
        return false;
    return player.sounding[(size_t) track].load(std::memory_order_relaxed);
}
} // namespace quillon
