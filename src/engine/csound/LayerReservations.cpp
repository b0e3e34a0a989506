/*
 * Keeps each layer's stamp as a frame count on the engine's own clock: a layer is free once
 * framesPerformed has reached it. Loads and notes push stamps later, a new note also pulls the
 * other layers' stamps earlier, and an out-of-range track or layer changes nothing and is never
 * free.
 */
#include "engine/csound/LayerReservations.h"

#include "engine/csound/Csound.h"
#include "model/Sizes.h"

namespace quillon
{
namespace
{
bool isTrackLayer(int track, int layer) noexcept
{
    return track >= 0 && track < kNumTracks && layer >= 0 && layer < kNumSampleLayers;
}
} // namespace

namespace layers
{
void raiseTo(std::atomic<int64_t>& stamp, int64_t value) noexcept
{
    // A failed exchange refreshes current, so the loop stops once another thread has stored an
    // equal or later stamp.
    auto current = stamp.load();
    while (current < value && ! stamp.compare_exchange_weak(current, value))
    {
    }
}

void lowerTo(std::atomic<int64_t>& stamp, int64_t value) noexcept
{
    auto current = stamp.load();
    while (current > value && ! stamp.compare_exchange_weak(current, value))
    {
    }
}

bool isFree(const Csound& engine, int track, int layer) noexcept
{
    return isTrackLayer(track, layer) && engine.framesPerformed.load() >= engine.layerFreeAt[track][layer].load();
}

int findFreeLayer(const Csound& engine, int track, int current) noexcept
{
    for (int step = 1; step < kNumSampleLayers; ++step)
    {
        // With eight layers and current 6 this tries 7, 0, 1 and on to 5.
        const int layer = (current + step) % kNumSampleLayers;
        if (isFree(engine, track, layer))
            return layer;
    }
    return -1;
}

void holdAfterSwitch(Csound& engine, int track, int loaded, int left) noexcept
{
    if (! isTrackLayer(track, loaded) || ! isTrackLayer(track, left))
        return;
    const auto now = engine.framesPerformed.load();
    raiseTo(engine.layerFreeAt[track][loaded], now + loadHoldFrames);
    raiseTo(engine.layerFreeAt[track][left], now + releaseFrames);
}
} // namespace layers

void markTrackPlaying(Csound& engine, int track, int layer, double seconds) noexcept
{
    if (! isTrackLayer(track, layer))
        return;

    // The engine may play the note as slowly as its slowest speed, and a table must never be
    // replaced under a note that still reads it.
    const auto now = engine.framesPerformed.load();
    // A one-second note holds for 8.25 seconds of frames; the extra frame covers the cast's
    // truncation.
    const auto hold = now + (int64_t) ((seconds / layers::slowestPlaybackSpeed + 0.25) * Csound::engineRate) + 1;
    layers::raiseTo(engine.layerFreeAt[track][layer], hold);
    // Only lowers: a layer due sooner keeps its stamp.
    for (int k = 0; k < kNumSampleLayers; ++k)
        if (k != layer)
            layers::lowerTo(engine.layerFreeAt[track][k], now + layers::releaseFrames);
}
} // namespace quillon
