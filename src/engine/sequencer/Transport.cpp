/*
 * Derives the four-way play state from the old and new play flags and, when the host gives no
 * position, runs an internal clock from an anchor plus counted samples. finishBlock() has to
 * follow each played block, because the next update() continues from the start and length it
 * stores.
 */
#include "engine/sequencer/Transport.h"

namespace quillon::engine
{
void Transport::update(bool playing, bool looping, bool hostPosition) noexcept
{
    const bool wasPlaying = isPlaying;
    if (playing && wasPlaying)
        state = Playing;
    else if (playing)
        state = Starting;
    else if (wasPlaying)
        state = Stopping;
    else
        state = Stopped;

    if (state == Starting)
    {
        lastBlockPpq = DBL_MAX;
        lastBlockBeats = 0.0;
    }

    isPlaying = playing;
    isLooping = looping;

    const double beatsPerSample = sampleRate > 0.0 ? bpm / (60.0 * sampleRate) : 0.0;

    if (! hostPosition)
    {
        if (state == Starting)
        {
            positionPpq = 0.0;
            anchorPpq = 0.0;
            anchorBeatsPerSample = beatsPerSample;
            samplesSinceAnchor = 0;
            producedPpq = positionPpq;
        }
        else if (state == Playing)
        {
            if (lastBlockPpq == DBL_MAX)
                lastBlockPpq = positionPpq;

            // A stored start that differs from the clock's own last result means positionPpq was
            // moved after update(), so counting restarts from the end of the moved block.
            if (lastBlockPpq != producedPpq || beatsPerSample != anchorBeatsPerSample)
            {
                anchorPpq = lastBlockPpq + lastBlockBeats;
                anchorBeatsPerSample = beatsPerSample;
                samplesSinceAnchor = 0;
            }
            else
            {
                samplesSinceAnchor += previousNumSamples;
            }

            positionPpq = anchorPpq + (double) samplesSinceAnchor * anchorBeatsPerSample;
            producedPpq = positionPpq;
        }
    }

    // The next update() advances by this block's length, not by its own.
    previousNumSamples = numSamples;
    blockStartPpq = positionPpq;
    blockBeats = (double) numSamples * beatsPerSample;
}

void Transport::finishBlock() noexcept
{
    if (state == Starting || state == Playing)
    {
        lastBlockPpq = positionPpq;
        lastBlockBeats = blockBeats;
    }
}
} // namespace quillon::engine
