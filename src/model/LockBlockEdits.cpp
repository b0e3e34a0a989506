/*
 * Edits whole blocks of lock cells, indexed by track, parameter and step, where 0 is a cleared
 * cell. diffLocks() records the values of the later block, so applyLockChangesToLanes() can carry
 * the earlier block to the later one, apart from values for parameters that are not shown. The
 * functions that fill an output block from others accept the same block as input and output.
 */
#include "model/LockBlockEdits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace quillon
{
namespace
{
void clear(locks::Lane& lanes) noexcept { std::memset(&lanes, 0, sizeof(locks::Lane)); }

// A heap copy when source and destination are one block; the block is too big for some thread stacks.
std::unique_ptr<locks::HeapLane> copyIfSame(const locks::Lane& source, const locks::Lane& destination)
{
    if (&source != &destination)
        return {};
    auto copy = std::make_unique<locks::HeapLane>();
    std::memcpy(copy->cells, source, sizeof(locks::Lane));
    return copy;
}
} // namespace

void sliceBeatLocks(locks::Lane& out, const locks::Lane& lanes, int startStep, int length)
{
    // The output is cleared before anything is read, so slicing a block into itself needs the
    // copy.
    const auto copy = copyIfSame(lanes, out);
    const locks::Lane& source = copy != nullptr ? copy->cells : lanes;

    clear(out);
    // Steps from the length onwards stay cleared; a length of zero or less leaves the whole output
    // empty.
    const int count = std::min(length, kNumSteps);
    for (int i = 0; i < count; ++i)
    {
        // The sum is 64-bit so that a large start step cannot overflow. With a start of -2, output
        // steps 0 and 1 stay empty and step 2 takes source step 0.
        const int64_t padStep = (int64_t) startStep + i;
        if (padStep < 0 || padStep >= kNumSteps)
            continue;
        for (int t = 0; t < kNumTracks; ++t)
            for (int p = 0; p < kNumLockParameters; ++p)
                out[t][p][i] = source[t][p][padStep];
    }
}

void diffLocks(std::vector<LockChange>& out, const locks::Lane& before, const locks::Lane& after)
{
    out.clear();
    for (int t = 0; t < kNumTracks; ++t)
        for (int p = 0; p < kNumLockParameters; ++p)
            for (int s = 0; s < kNumSteps; ++s)
                if (before[t][p][s] != after[t][p][s])
                    out.push_back({ t, p, s, after[t][p][s] });
}

void applyLockChangesToLanes(locks::Lane& lanes, const std::vector<LockChange>& changes, const LockSlotTable& slots)
{
    for (const auto& change : changes)
    {
        if (change.track < 0 || change.track >= kNumTracks || change.parameter < 0
            || change.parameter >= kNumLockParameters || change.step < 0 || change.step >= kNumSteps)
            continue;
        // A zero passes even for a parameter that is not shown, so its old locks can still be
        // removed.
        if (change.value != 0 && ! isLockParameterShown(slots, change.track, change.parameter))
            continue;
        lanes[change.track][change.parameter][change.step] = change.value;
    }
}

void keepHeldLockRows(locks::Lane& out, const locks::Lane& previous, const locks::Lane& proposed,
                      const std::array<bool, kNumTracks>& heldTracks,
                      const std::array<bool, kNumLockParameters>& heldParams)
{
    // Copied before the proposed block overwrites the output, which would destroy the held rows if
    // both are one block.
    const auto previousCopy = copyIfSame(previous, out);
    const locks::Lane& held = previousCopy != nullptr ? previousCopy->cells : previous;

    // memcpy must not be given overlapping memory, and an output that is the proposed block
    // already has its content.
    if (&out != &proposed)
        std::memcpy(&out, &proposed, sizeof(locks::Lane));

    // A held track keeps its rows for all parameters, and a held parameter keeps its row on all
    // tracks.
    for (int t = 0; t < kNumTracks; ++t)
        for (int p = 0; p < kNumLockParameters; ++p)
            if (heldTracks[(size_t) t] || heldParams[(size_t) p])
                std::memcpy(out[t][p], held[t][p], sizeof(out[t][p]));
}
} // namespace quillon
