/*
 * Passes score text to Csound and keeps, per track and layer, the frame up to which that layer
 * counts as in use, changed through compare-and-swap loops.
 */
#include "engine/CsoundEngineOutput.h"

namespace quillon::engine
{
namespace
{
bool isTrackLayer (int track, int layer) noexcept
{
    return track >= 0 && track < kNumTracks && layer >= 0 && layer < kNumSampleLayers;
}

// A failed exchange reloads current, so the loop ends once the stamp holds at least value, whoever
// wrote it.
void raiseTo (std::atomic<int64_t>& stamp, int64_t value) noexcept
{
    auto current = stamp.load();
    while (current < value && ! stamp.compare_exchange_weak (current, value)) {}
}

void lowerTo (std::atomic<int64_t>& stamp, int64_t value) noexcept
{
    auto current = stamp.load();
    while (current > value && ! stamp.compare_exchange_weak (current, value)) {}
}
} // namespace

int CsoundEngineOutput::tableFrames (int track, int layer) const noexcept
{
    return isTrackLayer (track, layer) ? csound.tableFrames[track][layer] : 0;
}

void CsoundEngineOutput::sendScoreEvent (const char* text) noexcept { csound.sendScoreText (text); }

void CsoundEngineOutput::markTrackPlaying (int track, int layer, double seconds) noexcept
{
    if (! isTrackLayer (track, layer))
        return;

    const auto now = csound.framesPerformed.load();
    // A 2 s sample holds its layer for 2.25 s of engine frames plus one, which makes up for the
    // truncating cast.
    const auto hold = now + (int64_t) ((seconds + 0.25) * Csound::engineRate) + 1;
    raiseTo (csound.layerFreeAt[track][layer], hold);
    for (int k = 0; k < kNumSampleLayers; ++k)
        if (k != layer)
            lowerTo (csound.layerFreeAt[track][k], now + otherLayersReleaseFrames);
}
} // namespace quillon::engine
