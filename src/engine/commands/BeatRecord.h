#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

#include "engine/commands/TrackRecord.h"
#include "model/BeatFXBlock.h"

namespace quillon::engine
{
// The engine's copy of one beat slot: its FX, its loop length and twelve tracks.
struct BeatRecord
{
    int32_t beat = -1;
    BeatFXBlock fxBlock {};
    bool fxRowsVaried = false; // a varied copy whose FX rows were varied plays its own rows
    int32_t variationOf = -1; // on a varied copy, the beat slot it varies
    std::vector<TrackRecord> tracks = std::vector<TrackRecord>(kNumTracks);
    int32_t loopLength = 32; // quarter notes
    double loopStart = DBL_MAX; // not read
    double spare = 0.0;

    int64_t loopTicks() const noexcept { return (int64_t) loopLength * kTicksPerQuarter; }

    // Sets the loop length of the record and of each of its tracks.
    void setLoopLength(int32_t quarterNotes) noexcept
    {
        loopLength = quarterNotes;
        for (auto& t : tracks)
            t.loopLength = quarterNotes;
    }
};
} // namespace quillon::engine
