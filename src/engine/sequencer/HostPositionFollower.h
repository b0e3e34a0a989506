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
