#pragma once

#include <cstdint>

namespace quillon
{
// The sequencer's published play position as the editor reads it: the playing pad and the
// absolute step 0..127 within that pad, -1 where a byte says none.
struct PlayPosition
{
    int pad = -1;
    int step = -1;
};

// `word`: bits 0..7 pad + 1, bits 8..15 step within the loop range + 1. `loopStartBar` is the
// first bar of the playing pad's loop range. A pad byte above 16 (no such pad) reads as none.
PlayPosition decodePlayPosition(std::int32_t word, int loopStartBar);
} // namespace quillon
