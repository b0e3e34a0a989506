#pragma once

#include <atomic>
#include <cstdint>

#include "engine/sequencer/Player.h"

namespace quillon
{
// What the views read of the transport and the sequencer: whether the internal transport plays,
// whether it follows the host, and what the player publishes for the window. Read-only; each value
// is an atomic that the audio thread (or the transport button) writes.
class TransportView
{
public:
    TransportView(const std::atomic<bool>& isPlaying, const std::atomic<bool>& syncEnabled,
                  const engine::Player& player) noexcept;

    bool isPlaying() const noexcept { return playing.load(); }
    bool isSyncEnabled() const noexcept { return sync.load(); }

    // The pad the player plays, and the pad it switches to next (-1 for none).
    int playingBeat() const noexcept { return player.playingBeat.load(); }
    int pendingSwitch() const noexcept { return player.pendingSwitch.load(std::memory_order_relaxed); }
    double beatPosition() const noexcept { return player.beatPosition.load(std::memory_order_relaxed); }
    // The play position word (pad and step; see decodePlayPosition).
    int32_t playhead() const noexcept { return player.playhead.load(std::memory_order_relaxed); }
    // The bar queued by a click on the overview, relative to the loop start; -1 for none.
    int nextBar() const noexcept { return player.nextBar.load(std::memory_order_relaxed); }
    float loopProgress() const noexcept { return player.loopProgress.load(std::memory_order_relaxed); }
    float randomiserProgress() const noexcept { return player.randomiserProgress.load(std::memory_order_relaxed); }
    // Whether a note of the track sounds; false for a track outside 0..11.
    bool isSounding(int track) const noexcept;

private:
    const std::atomic<bool>& playing;
    const std::atomic<bool>& sync;
    const engine::Player& player;
};
} // namespace quillon
