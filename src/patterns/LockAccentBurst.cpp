/*
 * Draws whether a burst happens, then for each burst picks a group by weight, a starting hit, a
 * parameter, a pitch jump and a run of one to three hits, and locks the hits the run reaches.
 * Every draw comes from the context's generator, and the pitch jump is drawn even when another
 * parameter was picked, so changing the order of the draws changes the result for a seed.
 */
#include "patterns/LockAccentBurst.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/GeneratorVocabulary.h"
#include "model/LockParameters.h"
#include "patterns/LockGenContext.h"

namespace quillon
{
namespace
{
constexpr std::array<double, 3> kBurstChance { 0.0, 0.5, 1.0 };

// The parameters a burst may hit on the group, in list order. Pitch jumps on kick, snare and clap
// would pull them off the groove.
std::vector<int> burstParameters(const LockGenContext& context, int group)
{
    std::vector<int> params;
    for (const int p : { locks::kLockCrush, locks::kLockDecay, locks::kLockDrive })
        if (context.isUsable(p, group))
            params.push_back(p);
    if (context.isUsable(locks::kLockPitch, group) && ! context.isLedBy(group, { kickTrack, snareTrack, clapTrack }))
        params.push_back(locks::kLockPitch);
    return params;
}

float burstValue(int param, float b, float ts, float pitchAmount) noexcept
{
    switch (param)
    {
        case locks::kLockCrush: return 0.2f + 0.4f * ts;
        case locks::kLockDecay: return std::max((0.6f - 0.4f * ts) * b, 0.05f);
        case locks::kLockDrive: return std::max(0.3f + 0.3f * ts, b);
        default: return std::round(std::clamp(b + pitchAmount, -12.0f, 12.0f));
    }
}

// One burst; false when no group can take one.
bool addOneBurst(LockGenContext& context)
{
    const auto& groups = lockGroups();
    std::vector<double> weights(groups.size(), 0.0);
    // Groups without hits or usable parameters keep weight 0, so the draws below can index both
    // lists of the chosen group.
    for (size_t g = 0; g < groups.size(); ++g)
        if (! context.groupHits[g].empty() && ! burstParameters(context, (int) g).empty())
            weights[g] = groups[g].weight;
    if (std::none_of(weights.begin(), weights.end(), [](double w) { return w > 0.0; }))
        return false;

    const int g = context.weightedChoice(weights);
    const auto& hits = context.groupHits[(size_t) g];
    const int n = (int) hits.size();
    const int i0 = context.uniformInt(0, n - 1);
    const int bar0 = (hits[(size_t) i0] - context.start) / kStepsPerBar;

    const auto params = burstParameters(context, g);
    const int param = params[(size_t) context.uniformInt(0, (int) params.size() - 1)];
    const float pitchAmount = context.chance(0.5) ? 12.0f : -5.0f;
    const int run = context.uniformInt(1, 3);

    // The run counts hits, not steps, and stops early at the end of the hit list or at the next
    // bar line, counted from the window's start.
    for (int j = i0; j < i0 + run && j < n && (hits[(size_t) j] - context.start) / kStepsPerBar == bar0; ++j)
    {
        const int s = hits[(size_t) j];
        const int track = context.firstTrackWithHit(g, s);
        if (track < 0)
            continue;
        const float b = context.base[(size_t) track][(size_t) param];
        context.writeLock(track, param, s, burstValue(param, b, context.tensionScale, pitchAmount));
    }
    return true;
}
} // namespace

void addAccentBurst(LockGenContext& context)
{
    const int t = context.tensionLevel;
    if (! context.chance(kBurstChance[(size_t) t]))
        return;

    const int count = (t == 2 && context.chance(0.5)) ? 2 : 1;
    for (int i = 0; i < count; ++i)
        if (! addOneBurst(context))
            return;
}
} // namespace quillon
