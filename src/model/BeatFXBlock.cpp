/*
 * Cuts a pad's loop window out of its FX rows and shifts it to start at step 0 of the block.
 */
#include "model/BeatFXBlock.h"

#include <algorithm>

namespace quillon
{
void sliceFXLanes(BeatFXBlock& out, const BeatFXRows& rows, const FXRackSettings& rack, int startStep, int length)
{
    // rows may be out.steps itself.
    const BeatFXRows source = rows;

    for (auto& row : out.steps)
        row.fill(0);
    out.rack = rack;
    out.length = std::clamp(length, 0, kNumSteps);

    for (size_t r = 0; r < source.size(); ++r)
        for (int i = 0; i < out.length; ++i)
        {
            // Start 120 with length 16 copies steps 120..127 and leaves the last 8 at 0; 64 bits
            // keep a large start from overflowing.
            const int64_t padStep = (int64_t) startStep + i;
            if (padStep < 0 || padStep >= kNumSteps)
                continue;
            const auto v = source[r][(size_t) padStep];
            out.steps[r][(size_t) i] = v <= kMaxFXStepValue ? v : 0;
        }
}
} // namespace quillon
