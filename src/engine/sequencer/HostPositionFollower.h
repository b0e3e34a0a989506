#pragma once

#include <cstdint>

namespace quillon::engine
{
// What the host said about its transport at the start of a block.
struct HostPosition
{
    bool known = false;
    double ppq = 0.0;
    double bpm = 120.0;
    bool playing = false;
    bool looping = false;
    double loopStartPpq = 0.0;
    double loopEndPpq = 0.0;
};

// What the sequencer plays of a host's numbers. A tempo outside 1..999 BPM, or a position (in
// quarter notes) that is not finite or lies beyond a few thousand years of playing, is no position
// the sequencer could follow: the block goes on as if the host had said nothing.
inline constexpr double kMinHostBpm = 1.0;
inline constexpr double kMaxHostBpm = 999.0;
inline constexpr double kMaxHostPpq = 1.0e9;

bool isPlayableTempo(double bpm) noexcept;
bool isPlayablePosition(double ppq) noexcept;

// The host's loop, kept only where both ends are playable positions; otherwise no loop.
void dropUnplayableLoop(HostPosition& position) noexcept;

// The last position a host gave and the frames played since. Some hosts (LV2) report a position
// only in some blocks; in the blocks between, the position is worked out afresh from the last one
// given, never added up block by block, so that no rounding builds up over a long run.
class HostPositionFollower
{
public:
    // Forgets the host's position (after a new rate its frame count means nothing).
    void reset() noexcept { *this = {}; }

    // Where the host stands at the start of the coming block when it does not say: the last
    // position it gave, moved on at its tempo by the frames played since and wrapped in its loop.
    HostPosition current(double sampleRate) const noexcept;

    // After a block of `numSamples` that started at `position`; `fromHost` when the host gave it.
    void played(const HostPosition& position, bool fromHost, uint32_t numSamples) noexcept;

private:
    HostPosition given;
    int64_t framesSinceGiven = 0;
};
} // namespace quillon::engine
