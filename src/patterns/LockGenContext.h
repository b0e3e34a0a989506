#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "model/LockTypes.h"
#include "model/Sizes.h"
#include "patterns/FillKind.h"
#include "patterns/LockBaseValues.h"
#include "patterns/LockGroups.h"
#include "patterns/MotionTemplate.h"

namespace quillon
{
// Per track, the steps of its notes inside the loop window (empty for tracks not generated).
using TrackHitLists = std::array<std::vector<int>, kNumTracks>;
using HeldLockParams = std::array<bool, kNumLockParameters>;
// Per track, the parameters its four lock lanes show.
using ShownLockParams = std::array<std::array<bool, kNumLockParameters>, kNumTracks>;

// The working state of one lock-generator run, shared by its gestures: the inputs, the levels and
// style derived from them, the hits of each lock group, which groups already carry a motion and the
// run's seeded engine. Every draw of the run goes through it, in the order the gestures make them,
// so a seed always gives the same locks. The referenced inputs must outlive the context.
class LockGenContext
{
public:
    LockGenContext(locks::Lane& out, const locks::Lane& current, int start, int length, const LockBaseTable& base,
                   const TrackHitLists& hits, float density, float tension, uint32_t seed, const HeldLockParams& held,
                   int style, const ShownLockParams& shown);

    LockGenContext(const LockGenContext&) = delete;
    LockGenContext& operator=(const LockGenContext&) = delete;

    //==============================================================================
    // A parameter may move on a group when it is not held and a track of the group shows it.
    bool isUsable(int param, int group) const noexcept;

    // Every curve of the template moves a parameter usable for the group.
    bool isUsable(const motion::Template& motion, int group) const noexcept;

    // The usable sends of the group, Send 3 before Send 2; Send 1 is left to the user.
    std::vector<int> sendParams(int group) const;

    // The track's hits inside the window, ascending and without repeats.
    const std::vector<int>& trackHitsInWindow(int track) const;

    // The group's hits that lie in [first, end).
    std::vector<int> groupHitsIn(int group, int first, int end) const;

    // The first track of the group, in group order, with a hit at the step, or -1.
    int firstTrackWithHit(int group, int step) const noexcept;

    // Whether the group's first track is one of the given tracks.
    bool isLedBy(int group, std::initializer_list<int> tracks) const noexcept;

    // A copy of the motion with its values moved away from neutral by factor: offsets scale about
    // 0, absolute values about the parameter's neutral value. Full Volume cuts stay cuts, and Pitch
    // stays on whole semitones within a fifth.
    static motion::Template scaleTemplate(motion::Template motion, float factor);

    //==============================================================================
    // Writes the lock byte of value for the cell, when the cell lies in the block.
    void writeLock(int track, int param, int step, float value) noexcept;

    // Writes the motion's curves at every hit of the group's tracks inside the window, in phase
    // with the window start, and keeps the result only when it leaves at least two different bytes
    // in the cells it visited: a motion that writes one value everywhere is no motion.
    bool tryMotion(int group, const motion::Template& motion);

    //==============================================================================
    // Fills. The kinds offered for the group, in offer order.
    std::vector<FillKind> fillKinds(int group) const;

    // One fill in the bar from barStart: a template over the group's hits in the bar, or a ramp
    // over its last hits that reaches full strength on the last one.
    void applyFill(int group, FillKind kind, int sendParam, int barStart, float intensity);

    // The value of a ramp fill at the step, for the first track of the group that plays there.
    void writeFillStep(int group, int param, int step, FillKind kind, float intensity, float ramp);

    //==============================================================================
    double canonical();
    bool chance(double probability);
    int uniformInt(int first, int last);
    // An index weighted by the list; the caller makes sure some weight is above 0.
    int weightedChoice(const std::vector<double>& weights);

    template <typename Value>
    void shuffle(std::vector<Value>& values)
    {
        for (size_t i = 0; i + 1 < values.size(); ++i)
        {
            const auto k = (size_t) uniformInt(0, (int) (values.size() - 1 - i));
            if (k != 0)
                std::swap(values[i], values[i + k]);
        }
    }

    //==============================================================================
    locks::Lane& out;
    const locks::Lane& current;
    const int start;
    const int length;
    const LockBaseTable& base;
    const HeldLockParams& held;
    const ShownLockParams& shown;
    const int style;

    const int densityLevel; // 0 Low, 1 Mid, 2 High
    const int tensionLevel;
    const float tensionScale;
    const int bars;
    const int resolvedStyle; // 0 plain, 2 the techno gestures
    const bool isHipHop;
    int flavour = -1;

    std::mt19937 gen;

    std::array<std::vector<int>, kNumLockGroups> groupHits;
    std::array<bool, kNumLockGroups> usedGroups {};

    // The ordinal 0..2 of a level value 0, 0.5 or 1.
    static int levelIndex(float level) noexcept;

private:
    TrackHitLists windowHits;
};
} // namespace quillon
