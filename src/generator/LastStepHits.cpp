/*
 * Gathers the tracks that may change at the end of the phrase, shuffles them and gives the first
 * one or two a final hit or a ratchet. Candidates are gathered once, before any change, but the
 * choice between hit and ratchet is made track by track on the current state. Flags in the pass
 * decide which tracks are left out.
 */
#include "generator/LastStepHits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "patterns/RandomDraws.h"
#include "generator/RandomShuffle.h"
#include "generator/TrackRules.h"

namespace quillon
{
namespace
{
constexpr int lastStep = kNumSteps - 1;
constexpr int firstLateStep = 120;
constexpr double lastHitLevel = 0.75;

bool isLatePlainHit(const BeatEventV3& e) noexcept { return ! e.ratchet && e.step >= firstLateStep; }

bool hasLatePlainHit(const BeatEventList& events) { return std::any_of(events.begin(), events.end(), isLatePlainHit); }

void ratchetALateHit(BeatEventList& events, std::mt19937& rng)
{
    std::vector<size_t> late;
    for (size_t i = 0; i < events.size(); ++i)
        if (isLatePlainHit(events[i]))
            late.push_back(i);

    // There must be something to draw from, so a track without a plain late hit stays as it is.
    if (late.empty())
        return;

    auto& e = events[late[drawIndex(rng, late.size())]];
    e.ratchet = true;
    e.ratchetCount = drawChance(rng, 0.5) ? 2 : 3;
}

std::vector<int> candidateTracks(const BeatTracks& out, const PatternPass& pass)
{
    std::vector<int> tracks;

    for (const auto t : { kickTrack, snareTrack })
        if (! pass.breakbeatApplied && canAddLastStepHit(out, t))
            tracks.push_back(t);

    if (canAddLastStepHit(out, clapTrack))
        tracks.push_back(clapTrack);

    // The hat may also enter without room for a new hit, because a plain late hit can be ratcheted
    // instead.
    if (! pass.hatPatternSet && (canAddLastStepHit(out, hatTrack) || hasLatePlainHit(out[hatTrack])))
        tracks.push_back(hatTrack);

    return tracks;
}
} // namespace

void addLastStepHits(BeatTracks& out, PatternPass& pass, std::mt19937& rng)
{
    auto tracks = candidateTracks(out, pass);
    shuffleInPlace(tracks, rng);

    // Capped by the number of candidates, which may be one or none.
    const auto count = std::min(drawChance(rng, 0.5) ? (size_t) 2 : (size_t) 1, tracks.size());

    for (size_t n = 0; n < count; ++n)
    {
        const auto t = tracks[n];
        auto& events = out[(size_t) t];
        pass.touched[(size_t) t] = true;

        // Checked again, as the hit given to the first track is already in out.
        bool addHit = canAddLastStepHit(out, t);
        if (addHit && t == hatTrack && hasLatePlainHit(events))
            addHit = drawChance(rng, 0.5);

        if (addHit)
        {
            // A loudest hit of 100 gives a last hit of 75.
            events.push_back(
                plainHit(lastStep, std::max(1, (int) std::lround(lastHitLevel * highestVelocity(events)))));
            sortByStep(events);
        }
        else
        {
            ratchetALateHit(events, rng);
        }
    }
}
} // namespace quillon
