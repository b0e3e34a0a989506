#pragma once

#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "model/LockParameters.h"
#include "model/LockSlotTable.h"
#include "patterns/LockGenContext.h"
#include "patterns/LockGenerator.h"
#include "support/LockBlock.h"

namespace quillon::test
{
// Every track at each parameter's neutral value.
inline LockBaseTable neutralBases()
{
    LockBaseTable table {};
    for (auto& row : table)
        for (size_t p = 0; p < row.size(); ++p)
            row[p] = locks::kLockParameters[p].defaultValue;
    return table;
}

// The inputs of one lock-generator run, with nothing shown, held or played until a test says so.
struct LockGenInputs
{
    LockBlock out;
    LockBlock current;
    int start = 0;
    int length = kNumSteps;
    LockBaseTable base = neutralBases();
    TrackHitLists hits {};
    float density = 0.0f;
    float tension = 0.0f;
    uint32_t seed = 1;
    HeldLockParams held {};
    int style = 0;
    ShownLockParams shown {};

    void show(int track, std::initializer_list<int> params)
    {
        for (const int p : params)
            shown[(size_t) track][(size_t) p] = true;
    }

    void showEverywhere(std::initializer_list<int> params)
    {
        for (int t = 0; t < kNumTracks; ++t)
            show(t, params);
    }

    void showLaneSlots(const LockSlotTable& slots)
    {
        for (int t = 0; t < kNumTracks; ++t)
            for (const int p : slots[(size_t) t])
                shown[(size_t) t][(size_t) p] = true;
    }

    // The steps first, first + every, ... below end.
    void play(int track, int first, int every, int end = kNumSteps)
    {
        for (int s = first; s < end; s += every)
            hits[(size_t) track].push_back(s);
    }

    std::unique_ptr<LockGenContext> context()
    {
        return std::make_unique<LockGenContext>(out.lanes(), current.lanes(), start, length, base, hits, density,
                                                tension, seed, held, style, shown);
    }

    void run()
    {
        generateLocks(out.lanes(), current.lanes(), start, length, base, hits, density, tension, seed, held, style,
                      shown);
    }
};

// The level values a run is given, Low, Mid and High.
inline constexpr float kLevels[] = { 0.0f, 0.5f, 1.0f };

// A track's lock value at a step, in the parameter's units.
inline float lockValue(const LockBlock& block, int track, int param, int step)
{
    return locks::decodeLockValue(param, block.at(track, param, step));
}

// The cells of one track and parameter that hold a lock, with their values.
inline std::map<int, float> lockedSteps(const LockBlock& block, int track, int param)
{
    std::map<int, float> steps;
    for (int s = 0; s < kNumSteps; ++s)
        if (block.at(track, param, s) != 0)
            steps[s] = lockValue(block, track, param, s);
    return steps;
}

// The locked steps are exactly the expected ones, with their values up to float rounding.
inline ::testing::AssertionResult hasLocksAt(const LockBlock& block, int track, int param,
                                             const std::map<int, float>& expected)
{
    const auto actual = lockedSteps(block, track, param);
    auto failure = [&]() {
        auto result = ::testing::AssertionFailure() << "locked steps:";
        for (const auto& [step, value] : actual)
            result << " " << step << "=" << value;
        return result;
    };
    if (actual.size() != expected.size())
        return failure();
    for (auto a = actual.begin(), e = expected.begin(); a != actual.end(); ++a, ++e)
        if (a->first != e->first || std::abs(a->second - e->second) > 1e-5f)
            return failure();
    return ::testing::AssertionSuccess();
}
} // namespace quillon::test
