/*
 * Places single-hit accents on a few groups and repeats them through the window. Groups not yet
 * used by another gesture are picked first, then each gets a kind, a bar within the recurrence
 * period and an anchor hit in that bar. The anchor's offset is carried into every repeat, where
 * the nearest hit takes the accent. Only the plain style picks groups; the gestures that mark
 * groups as used must run before this one.
 */
#include "patterns/MotionAccents.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "patterns/FXRecurrencePeriod.h"
#include "patterns/Shuffles.h"
#include "model/GeneratorVocabulary.h"
#include "model/LockParameters.h"
#include "patterns/LockGenContext.h"

namespace quillon
{
namespace
{
constexpr std::array<int, 3> kGroupPasses { 1, 2, 2 };

bool takesPanAccent(const LockGenContext& context, int group)
{
    return context.isLedBy(group, { rimTrack, hatTrack, rideTrack, cabasaTrack })
           && context.isUsable(locks::kLockPan, group);
}

std::vector<int> chooseGroups(LockGenContext& context)
{
    std::vector<int> chosen;
    if (context.resolvedStyle != 0)
        return chosen;

    const auto& groups = lockGroups();
    // The density level sets how many groups are tried, one per pass. A group picked in the first
    // pass is marked as used, so the second cannot pick it again.
    for (int pass = 0; pass < kGroupPasses[(size_t) context.densityLevel]; ++pass)
    {
        std::vector<double> weights(groups.size(), 0.0);
        for (size_t g = 0; g < groups.size(); ++g)
        {
            if (context.usedGroups[g] || context.groupHits[g].empty())
                continue;
            // A group qualifies only with a usable send or a pan accent, which guarantees that
            // kindWeights later finds at least one weight above 0.
            if (! context.sendParams((int) g).empty() || takesPanAccent(context, (int) g))
                weights[g] = groups[g].weight;
        }
        if (std::none_of(weights.begin(), weights.end(), [](double w) { return w > 0.0; }))
            continue;

        const int g = context.weightedChoice(weights);
        context.usedGroups[(size_t) g] = true;
        chosen.push_back(g);
    }
    return chosen;
}

// The array is indexed by AccentKind, which lets the caller cast the drawn index straight back to
// a kind. A later hat group with usable sends and pan gets 2, 2 and 3, so pan comes up three times
// in seven.
std::array<double, kNumAccentKinds> kindWeights(const LockGenContext& context, int group, bool firstGroup)
{
    std::array<double, kNumAccentKinds> weights {};
    const auto at = [&weights](AccentKind kind) -> double& { return weights[(size_t) kind]; };

    if (! context.sendParams(group).empty())
        at(AccentKind::SendHit) = at(AccentKind::SendSwell) = 2.0;

    if (context.isUsable(locks::kLockPan, group))
    {
        if (context.isLedBy(group, { rimTrack }))
            at(AccentKind::PanHit) = 1.0;
        else if (context.isLedBy(group, { hatTrack, rideTrack, cabasaTrack }))
            at(AccentKind::PanHit) = 3.0;
    }

    // Only the first chosen group can get these extra kinds, so at most one group per run strays
    // from sends and pan.
    if (firstGroup && context.flavour == 1)
    {
        const std::array<std::pair<AccentKind, int>, 4> extras { { { AccentKind::DecayHit, locks::kLockDecay },
                                                                   { AccentKind::VolumeDip, locks::kLockVolume },
                                                                   { AccentKind::CrushHit, locks::kLockCrush },
                                                                   { AccentKind::DriveHit, locks::kLockDrive } } };
        for (const auto& [kind, param] : extras)
            if (context.isUsable(param, group))
                at(kind) = 2.0;
    }
    return weights;
}

// The group's hit nearest to target within two steps of it, the earlier on a tie, or -1.
int nearestHit(const std::vector<int>& hits, int target)
{
    int best = -1;
    // The strict comparison keeps the earlier hit on a tie, provided the hits are ascending. For
    // target 8 and hits 6, 7 and 9, 7 replaces 6 and 9 does not replace 7.
    for (const int s : hits)
        if (std::abs(s - target) <= 2 && (best < 0 || std::abs(s - target) < std::abs(best - target)))
            best = s;
    return best;
}

void writeAt(LockGenContext& context, int group, int param, int step, AccentKind kind, bool panLeft)
{
    const int track = context.firstTrackWithHit(group, step);
    if (track < 0 || (unsigned) param >= (unsigned) kNumLockParameters)
        return;
    const float b = context.base[(size_t) track][(size_t) param];
    context.writeLock(track, param, step, accentValue(kind, b, context.tensionScale, panLeft));
}

// A send swell leads into the accent with the hits of the three steps before it.
void writeSwellRamp(LockGenContext& context, int group, int param, int barStart, int accentStep)
{
    // The lead-in stops short of the accent itself and never reaches back over the bar line. The
    // param must be a real send, which holds because a swell has weight only when the group has
    // one.
    const auto lead = context.groupHitsIn(group, std::max(barStart, accentStep - 3), accentStep);
    const auto n = (float) lead.size();
    for (size_t k = 0; k < lead.size(); ++k)
    {
        const int track = context.firstTrackWithHit(group, lead[k]);
        if (track < 0)
            continue;
        const float b = context.base[(size_t) track][(size_t) param];
        const float target = accentValue(AccentKind::SendHit, b, context.tensionScale, false);
        // Dividing by n + 1 leaves the last stride to the accent. With a base of 0.2, a target of
        // 0.8 and two lead hits, they get 0.4 and 0.6.
        context.writeLock(track, param, lead[k], b + (target - b) * (float) (k + 1) / (n + 1.0f));
    }
}
} // namespace

int accentParameter(AccentKind kind, int sendParam) noexcept
{
    switch (kind)
    {
        case AccentKind::SendHit:
        case AccentKind::SendSwell: return sendParam;
        case AccentKind::PanHit: return locks::kLockPan;
        case AccentKind::DecayHit: return locks::kLockDecay;
        case AccentKind::VolumeDip: return locks::kLockVolume;
        case AccentKind::CrushHit: return locks::kLockCrush;
        case AccentKind::DriveHit: return locks::kLockDrive;
    }
    return -1;
}

// Send, decay, volume and drive depend on the base value b, while pan and crush replace it
// outright. A larger ts makes each accent stronger.
float accentValue(AccentKind kind, float b, float ts, bool panLeft) noexcept
{
    switch (kind)
    {
        case AccentKind::SendHit:
        // The send rises by at least 0.25 until the cap at 1: with ts 0.5 the floor is 0.55, so a
        // base of 0.1 gives 0.55, a base of 0.5 gives 0.75 and a base of 0.9 gives 1.
        case AccentKind::SendSwell: return std::min(std::max(0.3f + 0.5f * ts, b + 0.25f), 1.0f);
        case AccentKind::PanHit: return (panLeft ? -1.0f : 1.0f) * (0.3f + 0.5f * ts);
        case AccentKind::DecayHit: return std::max((0.6f - 0.4f * ts) * b, 0.05f);
        case AccentKind::VolumeDip: return b - (3.0f + 6.0f * ts);
        case AccentKind::CrushHit: return 0.2f + 0.4f * ts;
        // A track already driven harder than the accent keeps its own drive.
        case AccentKind::DriveHit: return std::max(0.3f + 0.3f * ts, b);
    }
    return b;
}

// barHits must not be empty, since its last entry is the final fallback; both lists must be
// ascending for the search from the back to find the latest hit.
int fixedAccentAnchor(AccentKind kind, const std::vector<int>& barHits, const std::vector<int>& lateHits, int barStart,
                      int windowStart)
{
    const auto has = [&barHits](int step) { return std::find(barHits.begin(), barHits.end(), step) != barHits.end(); };

    if (kind == AccentKind::SendHit || kind == AccentKind::SendSwell)
    {
        if (has(barStart + 12))
            return barStart + 12;
        if (has(barStart + 4))
            return barStart + 4;
    }

    // A late hit off the quarter grid makes the accent a syncopation rather than a downbeat.
    for (auto it = lateHits.rbegin(); it != lateHits.rend(); ++it)
        if ((*it - windowStart) % 4 != 0)
            return *it;

    return barHits.back();
}

void addMotionAccents(LockGenContext& context)
{
    const auto chosen = chooseGroups(context);

    int period = context.bars;
    // The engine goes into this call and the shuffle below before any group is looked at, so
    // moving either could change every later draw.
    if (context.resolvedStyle == 0)
        period = fxRecurrencePeriod(std::max(1, context.densityLevel), context.bars, context.gen, 0.3);
    if (period <= 0)
        period = context.bars;
    // The division drops a remainder, so bars beyond the last whole period get no accent.
    const int reps = context.bars / period;
    const auto order = shuffledSequence(period, context.gen);

    for (size_t i = 0; i < chosen.size(); ++i)
    {
        const int g = chosen[i];
        const auto weights = kindWeights(context, g, i == 0);
        if (std::none_of(weights.begin(), weights.end(), [](double w) { return w > 0.0; }))
            continue;

        const auto kind = (AccentKind) context.weightedChoice({ weights.begin(), weights.end() });
        const auto sends = context.sendParams(g);
        // The send and the pan side are drawn whatever the kind turns out to be, and all repeats
        // share them.
        const int send = sends.empty() ? -1 : sends[(size_t) context.uniformInt(0, (int) sends.size() - 1)];
        const bool panLeft = context.canonical() < 0.5;

        // The sequence counts from 1. With a period of two or more, the second group takes a
        // different bar from the first.
        const int barIdx = order[i % (size_t) period] - 1;
        const int barStart = context.start + kStepsPerBar * barIdx;
        const auto barHits = context.groupHitsIn(g, barStart, barStart + kStepsPerBar);
        const auto late = context.groupHitsIn(g, barStart + 8, barStart + kStepsPerBar);
        // No other bar is tried for the group, and the anchor choice below relies on this check.
        if (barHits.empty())
            continue;

        // Above Low tension the anchor is a random late hit; at Low, or with no late hits, it
        // follows the fixed rule and costs no draw.
        const int anchor = (context.tensionLevel != 0 && ! late.empty())
                               ? late[(size_t) context.uniformInt(0, (int) late.size() - 1)]
                               : fixedAccentAnchor(kind, barHits, late, barStart, context.start);
        // Only the place within the bar is kept. With 16 steps to a bar, an anchor 28 steps after
        // the window start gives offset 12.
        const int offset = ((anchor - context.start) % kStepsPerBar + kStepsPerBar) % kStepsPerBar;
        const int param = accentParameter(kind, send);

        for (int r = 0; r < reps; ++r)
        {
            // For four bars, a period of 2 and barIdx 1, the accents fall in the second and fourth
            // bars. The first pass finds the anchor itself at distance 0.
            const int bs = context.start + kStepsPerBar * (r * period + barIdx);
            const int h = nearestHit(context.groupHitsIn(g, bs, bs + kStepsPerBar), bs + offset);
            // A repeat whose bar has no hit within two steps of the offset is left out, so locks
            // stay on hits.
            if (h < 0)
                continue;
            if (kind == AccentKind::SendSwell)
                writeSwellRamp(context, g, param, bs, h);
            writeAt(context, g, param, h, kind, panLeft);
        }
    }
}
} // namespace quillon
