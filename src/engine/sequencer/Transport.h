#pragma once

#include <cfloat>
#include <cstdint>

namespace quillon::engine
{
// The block's view of time: the host's transport, or the internal clock when the host gives none
// or sync is off. The audio callback fills it every block; the Player reads it.
struct Transport
{
    enum State : int
    {
        Stopped = 0,
        Starting = 1,
        Stopping = 2,
        Playing = 3,
    };

    double sampleRate = 44100.0;
    uint32_t numSamples = 0;
    double bpm = 120.0;
    double positionPpq = 0.0;
    double loopStartPpq = 0.0;
    double loopEndPpq = 0.0;
    bool isPlaying = false;
    bool isLooping = false;
    int state = Stopped;
    double lastBlockPpq = DBL_MAX;
    double lastBlockBeats = 0.0;
    int64_t ticksPerQuarter = 96000;
    double blockStartPpq = 0.0;
    double blockBeats = 0.0;

    // Takes the new play state, sets `state` and the block's start and length. Without a host
    // position the internal clock goes on from the previous block (or from 0 when starting).
    void update(bool playing, bool looping, bool hostPosition) noexcept;

    // After the block: remembers where it started and how long it was, while playing.
    void finishBlock() noexcept;

private:
    // The internal clock counts samples from an anchor, so its position does not depend on how
    // the host cuts time into blocks. Moving positionPpq (a bar jump) or a new tempo re-anchors it.
    double anchorPpq = 0.0;
    double anchorBeatsPerSample = 0.0;
    int64_t samplesSinceAnchor = 0;
    uint32_t previousNumSamples = 0;
    double producedPpq = DBL_MAX;
};
} // namespace quillon::engine
