#pragma once

#include <cstdint>

#include "model/BeatEvents.h"

namespace quillon
{
// The project state's decoded copy of one pad. Copied whole where a consumer needs a snapshot.
struct BeatSlotData
{
    LegacyBeatTracks legacyTracks; // written out as the legacy text form, never decoded
    BeatTracks tracks; // in step with the packed form in the tree
    int32_t beatCount = 32; // pad length in beats
};
} // namespace quillon
