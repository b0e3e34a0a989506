/*
 * Extrapolates the host's transport from the last position it gave, and screens out numbers that
 * cannot be followed.
 */
#include "engine/sequencer/HostPositionFollower.h"

#include <cmath>

namespace quillon::engine
{
// Written so that NaN fails every comparison.
bool isPlayableTempo(double bpm) noexcept { return bpm >= kMinHostBpm && bpm <= kMaxHostBpm; }

bool isPlayablePosition(double ppq) noexcept { return std::abs(ppq) <= kMaxHostPpq; }

void dropUnplayableLoop(HostPosition& position) noexcept
{
    if (isPlayablePosition(position.loopStartPpq) && isPlayablePosition(position.loopEndPpq))
        return;
    position.looping = false;
    position.loopStartPpq = position.loopEndPpq = 0.0;
}

HostPosition HostPositionFollower::current(double sampleRate) const noexcept
{
    auto position = given;
    if (! (given.known && given.playing) || sampleRate <= 0.0)
        return position;

    // For example, 44100 frames at 44100 Hz and 120 BPM add 2 quarter notes.
    position.ppq = given.ppq + (double) framesSinceGiven * given.bpm / (60.0 * sampleRate);
    const double loopLength = given.loopEndPpq - given.loopStartPpq;
    // In a loop from 4 to 8, position 9.5 becomes 4 + fmod(5.5, 4) = 5.5. The loopLength test
    // keeps fmod from a zero divisor.
    if (given.looping && loopLength > 0.0 && position.ppq >= given.loopEndPpq)
        position.ppq = given.loopStartPpq + std::fmod(position.ppq - given.loopStartPpq, loopLength);
    return position;
}

void HostPositionFollower::played(const HostPosition& position, bool fromHost, uint32_t numSamples) noexcept
{
    if (fromHost)
    {
        given = position;
        given.known = true;
        framesSinceGiven = 0;
    }
    // A given position marks the block's start, so that block's own frames are counted too, after
    // the reset to 0.
    framesSinceGiven += numSamples;
}
} // namespace quillon::engine
