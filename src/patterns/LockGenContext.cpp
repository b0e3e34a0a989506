/*
 * Holds what the lock generators share while they fill one window of steps: the output block, the
 * settings reduced to levels, the hits per track and per group, and one random generator. The
 * constructor filters and sorts the hits once, and later lookups depend on that order. Generators
 * ask isUsable what they may touch, draw their choices, then write single cells through writeLock
 * or a whole motion through tryMotion. All draws advance the same generator, so their order
 * decides the outcome for a seed.
 */
#include "patterns/LockGenContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <juce_core/juce_core.h>

#include "patterns/RandomDraws.h"
#include "model/LockParameters.h"
#include "patterns/MotionApply.h"

namespace quillon
{
namespace
{
constexpr std::array<float, 3> kTensionScales { 0.5f, 0.75f, 1.0f };

int resolveStyle(int style, int density, int tension) noexcept
{
    if (style == 2)
        return 2;
    // Hip-hop gets the techno gestures only when both levels are at the top.
    if (style == 1 && density == 2 && tension == 2)
        return 2;
    return 0;
}

// The subtraction is done in 64 bits because a very negative start could overflow an int.
bool isInWindow(int step, int start, int length) noexcept { return step >= start && (int64_t) step - start < length; }

bool isCell(int track, int param, int step) noexcept
{
    return (unsigned) track < (unsigned) kNumTracks && (unsigned) param < (unsigned) kNumLockParameters
           && (unsigned) step < (unsigned) kNumSteps;
}
} // namespace

// Rounds twice the level to 0, 1 or 2, with halves going up: 0.2 gives 0, 0.25 gives 1, 0.74 gives
// 1 and 0.75 gives 2. The inner clamp keeps huge values within what lroundf can return, and NaN or
// infinity counts as 0.
int LockGenContext::levelIndex(float level) noexcept
{
    if (! std::isfinite(level))
        return 0;
    return (int) std::clamp(std::lroundf(2.0f * std::clamp(level, -1.0f, 2.0f)), 0L, 2L);
}

// The levels are worked out again from the arguments for each member that needs them, so no
// initializer reads a level member that might not be set yet. A window shorter than one bar still
// counts as one bar.
LockGenContext::LockGenContext(locks::Lane& outBlock, const locks::Lane& currentBlock, int windowStart,
                               int windowLength, const LockBaseTable& baseValues, const TrackHitLists& hits,
                               float density, float tension, uint32_t seed, const HeldLockParams& heldParams,
                               int styleCode, const ShownLockParams& shownParams)
    : out(outBlock), current(currentBlock), start(windowStart), length(windowLength), base(baseValues),
      held(heldParams), shown(shownParams), style(styleCode), densityLevel(levelIndex(density)),
      tensionLevel(levelIndex(tension)), tensionScale(kTensionScales[(size_t) levelIndex(tension)]),
      bars(std::max(1, windowLength / kStepsPerBar)),
      resolvedStyle(resolveStyle(styleCode, levelIndex(density), levelIndex(tension))), isHipHop(styleCode == 1),
      gen(seed)
{
    for (size_t t = 0; t < windowHits.size(); ++t)
    {
        auto& steps = windowHits[t];
        for (const int s : hits[t])
            if (isInWindow(s, start, length))
                steps.push_back(s);
        // Sorting is required by the binary search in firstTrackWithHit, and unique removes only
        // neighbouring repeats, so it has to come second.
        std::sort(steps.begin(), steps.end());
        steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    }

    const auto& groups = lockGroups();
    // Steps shared by several tracks of a group appear once: tracks hitting at 0, 8 and at 0, 4
    // give 0, 4, 8.
    for (size_t g = 0; g < groups.size() && g < groupHits.size(); ++g)
    {
        auto& steps = groupHits[g];
        for (const int t : groups[g].tracks)
            steps.insert(steps.end(), windowHits[(size_t) t].begin(), windowHits[(size_t) t].end());
        std::sort(steps.begin(), steps.end());
        steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    }
}

//==============================================================================
bool LockGenContext::isUsable(int param, int group) const noexcept
{
    // The range tests must stay ahead of the held lookup, which they keep in bounds.
    if ((unsigned) param >= (unsigned) kNumLockParameters || (unsigned) group >= (unsigned) kNumLockGroups
        || held[(size_t) param])
        return false;

    // One track of the group showing the parameter is enough; the others need not.
    for (const int t : lockGroups()[(size_t) group].tracks)
        if (shown[(size_t) t][(size_t) param])
            return true;
    return false;
}

// Every curve's parameter must be usable, so a single held one rules the motion out. A template
// without curves passes.
bool LockGenContext::isUsable(const motion::Template& motion, int group) const noexcept
{
    return std::all_of(motion.curves.begin(), motion.curves.end(),
                       [this, group](const motion::Curve& c) { return isUsable(c.param, group); });
}

std::vector<int> LockGenContext::sendParams(int group) const
{
    std::vector<int> sends;
    for (const int p : { locks::kLockSend3, locks::kLockSend2 })
        if (isUsable(p, group))
            sends.push_back(p);
    return sends;
}

// The shared empty list gives an invalid track something that outlives the call, since a reference
// is returned.
const std::vector<int>& LockGenContext::trackHitsInWindow(int track) const
{
    static const std::vector<int> none;
    return (unsigned) track < (unsigned) kNumTracks ? windowHits[(size_t) track] : none;
}

std::vector<int> LockGenContext::groupHitsIn(int group, int first, int end) const
{
    std::vector<int> steps;
    if ((unsigned) group >= (unsigned) kNumLockGroups)
        return steps;
    for (const int s : groupHits[(size_t) group])
        if (s >= first && s < end)
            steps.push_back(s);
    return steps;
}

// When several tracks hit on the step, their order within the group decides, and -1 means that
// none does.
int LockGenContext::firstTrackWithHit(int group, int step) const noexcept
{
    if ((unsigned) group >= (unsigned) kNumLockGroups)
        return -1;
    for (const int t : lockGroups()[(size_t) group].tracks)
    {
        const auto& steps = windowHits[(size_t) t];
        if (std::binary_search(steps.begin(), steps.end(), step))
            return t;
    }
    return -1;
}

// Only the group's first track counts, whether or not it has hits in the window.
bool LockGenContext::isLedBy(int group, std::initializer_list<int> tracks) const noexcept
{
    const int first = firstTrackOfLockGroup(group);
    return std::find(tracks.begin(), tracks.end(), first) != tracks.end();
}

// Moves each point towards or away from its neutral value, which is 0 for relative curves and the
// parameter's default otherwise. With neutral 0.5 and factor 0.5, a point at 0.9 becomes 0.7.
// Pitch is then rounded and limited, so a relative 5 at factor 0.5 gives 2.5 and ends at 3.
motion::Template LockGenContext::scaleTemplate(motion::Template motion, float factor)
{
    for (auto& curve : motion.curves)
    {
        const int p = std::clamp(curve.param, 0, kNumLockParameters - 1);
        const float neutral = curve.relative ? 0.0f : locks::kLockParameters[(size_t) p].defaultValue;

        for (auto& point : curve.points)
        {
            if (std::isnan(point.y))
                continue;
            // Volume points this low keep their depth, because a factor below 1 would pull them
            // back towards neutral.
            if (curve.param == locks::kLockVolume && point.y <= -24.0f)
                continue;

            point.y = (point.y - neutral) * factor + neutral;
            if (curve.param == locks::kLockPitch)
                point.y = std::clamp(std::round(point.y), -7.0f, 7.0f);
        }
    }
    return motion;
}

//==============================================================================
void LockGenContext::writeLock(int track, int param, int step, float value) noexcept
{
    if (isCell(track, param, step))
        out[track][param][step] = locks::encodeLockValue(param, value);
}

// Applies the motion to a copy of the output and keeps it only if the cells at the group's hits
// show at least two different bytes. On false the output is unchanged, so a caller can go on to
// another motion.
bool LockGenContext::tryMotion(int group, const motion::Template& motion)
{
    if ((unsigned) group >= (unsigned) kNumLockGroups || motion.bars < 1)
        return false;

    // The copy starts from the current output, so locks written earlier survive when it is copied
    // back whole.
    auto trial = std::make_unique<locks::HeapLane>();
    std::memcpy(trial->cells, out, sizeof(locks::Lane));

    const auto& tracks = lockGroups()[(size_t) group].tracks;
    for (const int t : tracks)
        motion::apply(motion, start, base[(size_t) t])(trial->cells, t, windowHits[(size_t) t]);

    // One mark for each value a lock byte can take.
    std::array<bool, 256> seen {};
    int distinct = 0;
    // The count is pooled over the group's tracks and the motion's curves: bytes 40, 40, 90 make
    // two and pass, while 40, 40, 40 make one and fail. With no hits it stays 0.
    for (const int t : tracks)
        for (const auto& curve : motion.curves)
            for (const int s : windowHits[(size_t) t])
            {
                if (! isCell(t, curve.param, s))
                    continue;
                auto& mark = seen[trial->cells[t][curve.param][s]];
                distinct += mark ? 0 : 1;
                mark = true;
            }

    if (distinct < 2)
        return false;

    std::memcpy(out, trial->cells, sizeof(locks::Lane));
    return true;
}

//==============================================================================
double LockGenContext::canonical() { return drawUnit(gen); }

// Adding, removing or reordering a call to any of these draws shifts every later one, and with it
// the locks a seed gives.
bool LockGenContext::chance(double probability) { return drawChance(gen, probability); }

int LockGenContext::uniformInt(int first, int last) { return drawInt(gen, first, last); }

// At least one weight must be above 0. The assertion checks this only in debug builds, so callers
// test first, as addOneBurst does.
int LockGenContext::weightedChoice(const std::vector<double>& weights)
{
    jassert(std::any_of(weights.begin(), weights.end(), [](double w) { return w > 0.0; }));
    return (int) drawWeighted(gen, weights);
}
} // namespace quillon
