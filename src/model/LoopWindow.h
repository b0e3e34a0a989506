#pragma once

namespace quillon
{
// The steps a pad plays: its loop range of bars as a first step and a step count. The count is
// 0..128; startStep may lie outside 0..127, in which case the steps it covers read as empty.
struct LoopWindow
{
    int startStep = 0;
    int length = 0;

    // startBar and endBar as stored (StartBeatKey, EndBeatKey); any pair of ints is safe.
    static LoopWindow ofBars(int startBar, int endBar) noexcept;
};
} // namespace quillon
