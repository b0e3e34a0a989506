/*
 * Lays one LFO-shaped motion over a group that has none yet. The group is drawn by weight among
 * those with hits and a usable parameter; then parameter, length, phase, shape and range are drawn
 * and the resulting template is offered to the context. A refused motion is drawn afresh, up to
 * four times in all. Draws come from the context's generator, so their order is part of the result
 * for a given seed.
 */
#include "patterns/LfoMotion.h"

#include <algorithm>
#include <cmath>

#include "model/GeneratorVocabulary.h"
#include "model/LockParameters.h"
#include "patterns/LfoTemplate.h"
#include "patterns/LockGenContext.h"

namespace quillon
{
namespace
{
using locks::kLockDecay;
using locks::kLockFilter;
using locks::kLockPan;
using locks::kLockPitch;

using Candidates = std::vector<std::pair<int, double>>;

// The parameters that suit the group's sound, before the group's lanes and held flags are asked.
Candidates suitedParameters(const LockGenContext& context, int group, int send)
{
    // Each pair is a parameter and its weight relative to the others in the list. The first
    // matching lead decides, and a kick-led group gets no candidates and so is not picked. For a
    // hip-hop hat group, pan holds 6 of 8.5, about 71 percent when all four are usable.
    const bool hipHop = context.isHipHop;
    if (context.isLedBy(group, { kickTrack }))
        return {};
    if (context.isLedBy(group, { hatTrack }))
        return hipHop ? Candidates { { kLockPan, 6 }, { kLockFilter, 0.5 }, { kLockDecay, 1 }, { send, 1 } }
                      : Candidates { { kLockDecay, 3 }, { kLockFilter, 3 }, { kLockPan, 2 }, { send, 1 } };
    if (context.isLedBy(group, { snareTrack, clapTrack }))
        return hipHop ? Candidates { { kLockFilter, 0.5 }, { kLockDecay, 1 }, { send, 1 } }
                      : Candidates { { kLockDecay, 2 }, { send, 2 }, { kLockFilter, 1 } };
    if (context.isLedBy(group, { rideTrack }))
        return hipHop ? Candidates { { kLockPan, 6 }, { kLockFilter, 0.5 }, { kLockDecay, 1 }, { send, 1 } }
                      : Candidates { { kLockDecay, 2 }, { send, 2 }, { kLockFilter, 1 }, { kLockPan, 2 } };
    if (context.isLedBy(group, { rimTrack, cabasaTrack }))
        return hipHop ? Candidates { { kLockPan, 6 },
                                     { kLockFilter, 0.5 },
                                     { kLockDecay, 1 },
                                     { send, 1 },
                                     { kLockPitch, 1 } }
                      : Candidates {
                            { kLockDecay, 2 }, { send, 2 }, { kLockFilter, 1 }, { kLockPitch, 2 }, { kLockPan, 2 }
                        };
    return hipHop ? Candidates { { kLockFilter, 0.5 }, { kLockDecay, 1 }, { send, 1 }, { kLockPitch, 1 } }
                  : Candidates { { kLockDecay, 2 }, { send, 2 }, { kLockFilter, 1 }, { kLockPitch, 2 } };
}

std::vector<double> groupWeights(LockGenContext& context)
{
    const auto& groups = lockGroups();
    std::vector<double> weights(groups.size(), 0.0);
    for (size_t g = 0; g < groups.size(); ++g)
    {
        if (context.usedGroups[g] || context.groupHits[g].empty())
            continue;
        // This call also draws a send for a group that has any, so skipping or caching it would
        // shift the later draws.
        if (lfoParameterCandidates(context, (int) g).empty())
            continue;

        const bool favoured =
            context.isHipHop && context.isLedBy((int) g, { rimTrack, hatTrack, rideTrack, cabasaTrack });
        weights[g] = groups[g].weight * (favoured ? 2.0 : 1.0);
    }
    return weights;
}

int drawLength(LockGenContext& context, bool shortMotion)
{
    // The draw happens even in a one-bar window, where both outcomes end up as 1.
    if (shortMotion)
        return std::min(context.canonical() < 0.5 ? 1 : 2, context.bars);
    // From eight bars on the length is 8 or 4 with even odds; a six-bar window gives 4 and a
    // two-bar window 2, without a draw.
    if (context.bars >= 8)
        return context.canonical() < 0.5 ? 8 : 4;
    return std::min(context.bars, 4);
}
} // namespace

// Must name exactly the parameters whose lfoRange case reads u; the others are passed 0 and cost
// no draw.
bool lfoRangeNeedsDraw(int param) noexcept { return param == kLockPitch || param == kLockFilter; }

LfoRange lfoRange(int param, float s, double u) noexcept
{
    switch (param)
    {
        case kLockPitch:
        {
            // Adding 0.5 before floor rounds to the nearest semitone: s = 0 gives 2, s = 0.5 gives
            // 5 and s = 1 gives 7. Half of the draws swing upwards only, the others both ways.
            const float amount = std::floor(s * 5.0f + 2.0f + 0.5f);
            return { u < 0.5 ? 0.0f : -amount, amount, true };
        }
        case kLockFilter:
            // Now and then the sweep stays on the high-pass side.
            if (u < 0.3)
                return { 0.0f, s * 0.4f + 0.2f, false };
            // At s = 0.5 this sweeps from -0.5 to 0, while the branch above gives 0 to 0.4.
            return { -(s * 0.5f + 0.25f), 0.0f, false };
        // A larger s lowers the bottom: 0.32 at s = 0.5 and 0.12 at s = 1.
        case kLockDecay: return { (1.0f - s) * 0.4f + 0.12f, 1.0f, false };
        case kLockPan: return { -(s * 0.5f + 0.3f), s * 0.5f + 0.3f, false };
        // Reached by the sends, whose top goes from 0.25 at s = 0 to 0.7 at s = 1.
        default: return { 0.0f, s * 0.45f + 0.25f, false };
    }
}

std::vector<std::pair<int, double>> lfoParameterCandidates(LockGenContext& context, int group)
{
    const auto sends = context.sendParams(group);
    // Drawn anew on each call, so repeated attempts for one group may offer different sends.
    const int send = sends.empty() ? -1 : sends[(size_t) context.uniformInt(0, (int) sends.size() - 1)];

    auto candidates = suitedParameters(context, group, send);
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&context, group](const auto& c) { return ! context.isUsable(c.first, group); }),
                     candidates.end());
    return candidates;
}

void addLfoMotion(LockGenContext& context, bool shortMotion)
{
    const auto weights = groupWeights(context);
    if (std::none_of(weights.begin(), weights.end(), [](double w) { return w > 0.0; }))
        return;

    const int group = context.weightedChoice(weights);
    // Marked before the attempts, so a group whose motions are all refused is not picked again by
    // a later call.
    context.usedGroups[(size_t) group] = true;

    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const auto candidates = lfoParameterCandidates(context, group);
        if (candidates.empty())
            return;

        std::vector<double> candidateWeights;
        for (const auto& c : candidates)
            candidateWeights.push_back(c.second);
        const int param = candidates[(size_t) context.weightedChoice(candidateWeights)].first;

        const int bars = drawLength(context, shortMotion);
        // Starts at 0, 0.25, 0.5 or 0.75 of a cycle; at the lowest tension it stays 0 and nothing
        // is drawn.
        const float phase = context.tensionLevel != 0 ? (float) context.uniformInt(0, 3) * 0.25f : 0.0f;
        // The weights add up to 8, so shape 0 has three chances in eight and shape 3 has one.
        const int shape = context.weightedChoice({ 3.0, 2.0, 2.0, 1.0 });
        const double side = lfoRangeNeedsDraw(param) ? context.canonical() : 0.0;
        const auto range = lfoRange(param, context.tensionScale, side);

        const auto lfo = motion::makeLfoTemplate(param, shape, bars, range.relative, range.low, range.high, phase);
        if (context.tryMotion(group, lfo))
            return;
    }
}
} // namespace quillon
