#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "generator/MutationOutcome.h"
#include "model/BeatEvents.h"
#include "model/LockParameters.h"
#include "model/LockTypes.h"
#include "model/LoopWindow.h"
#include "model/Sizes.h"
#include "patterns/LockBaseValues.h"
#include "patterns/LockGenContext.h"

namespace quillon
{
class ProjectStateService;

// Per randomiser lock level 0..3: how many changes per eight bars, how likely each kind is
// (scale, remove, move, fill) and how strong a fill is.
inline constexpr std::array<int, 4> kLockMutationRate { 1, 2, 3, 5 };
inline constexpr std::array<std::array<double, 4>, 4> kLockMutationWeights { {
    { 3, 1, 2, 2 },
    { 3, 1, 2, 2 },
    { 3, 2, 2, 3 },
    { 3, 2, 3, 3 },
} };
inline constexpr std::array<float, 4> kLockMutationIntensity { 0.5f, 0.5f, 0.75f, 1.0f };

// The parameters a fill gesture may ramp, in the order they are offered.
inline constexpr std::array<int, 5> kFillParameters { locks::kLockPitch, locks::kLockFilter, locks::kLockSend1,
                                                      locks::kLockSend2, locks::kLockSend3 };

enum LockMutationKind : int
{
    scaleLocks = 0,
    removeLocks,
    moveLock,
    fillGesture
};

// The locks of one parameter of one track inside one bar of the window.
struct LockedStepGroup
{
    int track = 0;
    int param = 0;
    int barStart = 0; // first step of the bar
    std::vector<int> steps; // the bar's locked steps, ascending
};

// What a lock mutation may look at besides the block it changes.
struct LockMutationInputs
{
    LoopWindow window; // length already brought into 0..128
    LockBaseTable base {}; // each track's own value of every parameter
    TrackHitLists noteSteps; // per track, the note steps inside the window, ascending
    std::array<bool, kNumTracks> heldTracks {};
    HeldLockParams heldParams {};
    ShownLockParams shown {}; // the parameters each track's lanes show
    int level = 0; // 0..3
};

// Per track (not held; KICK only at level 3) and parameter (not held), each bar of the window whose
// locks number 1..maxCount, in track, parameter, bar order.
std::vector<LockedStepGroup> collectLockedSteps(const locks::Lane& block, const LoopWindow& window,
                                                const std::array<bool, kNumTracks>& heldTracks,
                                                const HeldLockParams& heldParams, int level, int maxCount);

// A few random changes to the locks of the whole block inside the window, in place: bars of locks
// scaled about the track's own sound, short groups removed, single locks moved onto another note of
// their bar, or a ramp added over the last notes of a bar. Every draw comes from an engine seeded
// with seed. An empty window or one before bar 0 changes nothing.
MutationOutcome mutateLocks(locks::Lane& block, const LockMutationInputs& inputs, uint32_t seed);

// The lock stage of a playing beat's varied copy: one 32-bit draw from rng seeds the changes to
// the pad's stored locks (the project itself is not changed); out receives them cut to the loop
// window, step 0 at the window's first step. tracks are the notes the copy plays.
void mutateLockWindow(locks::Lane& out, const ProjectStateService& project, const LockBaseTable& base, int beat,
                      const BeatTracks& tracks, int level, std::mt19937& rng);
} // namespace quillon
