/*
 * Forwards the sequencer's calls to one Csound object, with a range check only where the table
 * sizes are read.
 */
#include "engine/csound/CsoundEngineOutput.h"

#include "engine/csound/LayerReservations.h"

namespace quillon::engine
{
namespace
{
bool isTrackLayer(int track, int layer) noexcept
{
    return track >= 0 && track < kNumTracks && layer >= 0 && layer < kNumSampleLayers;
}
} // namespace

int CsoundEngineOutput::tableFrames(int track, int layer) const noexcept
{
    // The array is indexed unguarded, so layer kNumSampleLayers gets 0 here, the same answer as
    // for an empty table.
    return isTrackLayer(track, layer) ? csound.tableFrames[track][layer] : 0;
}

void CsoundEngineOutput::sendScoreEvent(const double* pfields, int count) noexcept
{
    csound.sendScoreEvent(pfields, count);
}

void CsoundEngineOutput::markTrackPlaying(int track, int layer, double seconds) noexcept
{
    quillon::markTrackPlaying(csound, track, layer, seconds);
}
} // namespace quillon::engine
