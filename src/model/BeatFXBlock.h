#pragma once

#include <type_traits>

#include "model/BeatFXRows.h"
#include "model/FXRackSettings.h"

namespace quillon
{
// The engine's copy of one pad's FX: the rows of its loop window with the rack to play them.
struct BeatFXBlock
{
    BeatFXRows steps {}; // window step i of row r is pad step start + i; 0 at and past length
    FXRackSettings rack;
    int32_t length = 0; // window length in steps, 0..128
};

static_assert(std::is_trivially_copyable_v<BeatFXBlock>, "FX blocks travel to the audio thread as plain copies");

// The block of the window of length steps from startStep. Values of 5 or more and steps outside
// the pad read as 0; length is brought into 0..128.
void sliceFXLanes(BeatFXBlock& out, const BeatFXRows& rows, const FXRackSettings& rack, int startStep, int length);
} // namespace quillon
