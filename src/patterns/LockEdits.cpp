/*
 * Makes closures that change one track's cells at a list of steps. The settings are fixed when the
 * closure is made, while track and steps arrive when it runs, so that is where they are checked.
 * Humanize and randomize create a fresh noise source on each run, which makes a repeated run draw
 * the same sequence.
 */
#include "patterns/LockEdits.h"

#include <algorithm>
#include <random>

#include "model/LockParameters.h"

namespace quillon::locks
{
namespace
{
// The cast turns negative values into very large ones, so one comparison covers both ends of the
// range; the next two checks work the same way.
bool isValidTrack(int track) { return (unsigned) track < (unsigned) kNumTracks; }

bool isValidParam(int param) { return (unsigned) param < (unsigned) kNumLockParameters; }

bool isValidStep(int step) { return (unsigned) step < (unsigned) kNumSteps; }

class LockNoise
{
public:
    // Track 2 with seed 100 and parameter 4 gives 1954 + 100 + 4 = 2058. Unsigned arithmetic
    // wraps, so a large seed cannot overflow.
    LockNoise(int track, unsigned seed, int param)
        : engine((std::mt19937::result_type)((unsigned) track * 977u + seed + (unsigned) param))
    {
    }

    // Uniform in [a, b], as std::uniform_real_distribution<float> makes it from one 32-bit output.
    float between(float a, float b)
    {
        // Each call takes exactly one engine output. The largest outputs round up to 2^32 as
        // floats, so u can reach 1 and b itself can be returned.
        const float u = (float) engine() * 0x1p-32f;
        return u * (b - a) + a;
    }

private:
    std::mt19937 engine;
};
} // namespace

LockEdit clear(int param)
{
    return [param](Lane& lanes, int track, const std::vector<int>& steps) {
        if (! isValidTrack(track))
            return;

        for (int p = 0; p < kNumLockParameters; ++p)
            if (param < 0 || p == param)
                for (const int step : steps)
                    if (isValidStep(step))
                        lanes[track][p][step] = kNoLock;
    };
}

LockEdit humanize(int param, float amount, unsigned seed, const TrackBases& base)
{
    return [param, amount, seed, base](Lane& lanes, int track, const std::vector<int>& steps) {
        if (steps.empty())
            return;

        // Clamping only keeps the table lookup in bounds; a bad parameter still leaves writable
        // false, so no cell changes.
        const auto& row = kLockParameters[(size_t) std::clamp(param, 0, kNumLockParameters - 1)];
        const float spread = amount * (row.max - row.min);
        const bool writable = isValidTrack(track) && isValidParam(param);
        const float trackBase = isValidTrack(track) ? base[(size_t) track] : 0.0f;

        // Every step consumes its draw, written or not, so a step's noise never depends on its neighbours.
        LockNoise noise(track, seed, param);
        // A step listed twice is moved twice, the second time from the value the first pass
        // stored.
        for (const int step : steps)
        {
            const bool valid = writable && isValidStep(step);
            const uint8_t held = valid ? lanes[track][param][step] : kNoLock;
            const float current = held != kNoLock ? decodeLockValue(param, held) : trackBase;
            const float value = current + noise.between(-spread, spread);
            if (valid)
                lanes[track][param][step] = encodeLockValue(param, value);
        }
    };
}

LockEdit randomize(int param, unsigned seed)
{
    return [param, seed](Lane& lanes, int track, const std::vector<int>& steps) {
        if (steps.empty())
            return;

        const auto& range = kLockRandomizeRanges[(size_t) std::clamp(param, 0, kNumLockParameters - 1)];
        const bool writable = isValidTrack(track) && isValidParam(param);

        LockNoise noise(track, seed, param);
        for (const int step : steps)
        {
            // The draw comes before the validity test, so a skipped step still uses up its number
            // and later steps keep theirs.
            const float value = noise.between(range.min, range.max);
            if (writable && isValidStep(step))
                lanes[track][param][step] = encodeLockValue(param, value);
        }
    };
}

LockEdit combine(std::vector<LockEdit> edits)
{
    return [edits = std::move(edits)](Lane& lanes, int track, const std::vector<int>& steps) {
        // Entries that hold no edit are skipped rather than called. Later edits see the cells as
        // earlier ones left them.
        for (const auto& edit : edits)
            if (edit)
                edit(lanes, track, steps);
    };
}
} // namespace quillon::locks
