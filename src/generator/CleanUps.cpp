/*
 * Thins and tidies a pattern whose tracks are already filled, editing the event lists in place.
 * The PatternPass flags tell both functions which tracks were deliberately written, so those are
 * left as they are. Only dropBarEndings uses random draws.
 */
#include "generator/CleanUps.h"

#include <algorithm>

#include "generator/HitShaping.h"
#include "patterns/RandomDraws.h"
#include "generator/TrackRules.h"

namespace quillon
{
namespace
{
constexpr double dropChance = 0.12;
constexpr int beatThree = 8;

// A fixed hat interval protects the closed hat alone, while a set hat pattern protects the open
// hat as well.
bool keepsEnding(int track, const PatternPass& pass)
{
    return (track == kickTrack && pass.fourOnTheFloor) || (track == hatTrack && pass.hatInterval > 0)
           || ((track == hatTrack || track == openHatTrack) && pass.hatPatternSet)
           || ((track == kickTrack || track == snareTrack) && pass.breakbeatApplied);
}

template <typename Predicate>
void removeHits(BeatEventList& events, Predicate&& remove)
{
    events.erase(std::remove_if(events.begin(), events.end(), remove), events.end());
}
} // namespace

void dropBarEndings(BeatTracks& out, const PatternPass& pass, std::mt19937& rng)
{
    for (int t = 0; t < kNumTracks; ++t)
    {
        auto& events = out[(size_t) t];
        if (pass.touched[(size_t) t] || events.empty())
            continue;

        // The chance is drawn first, whatever the track.
        const auto u = drawUnit(rng);
        if (u >= dropChance || keepsEnding(t, pass))
            continue;

        // Cutting from 120 removes the last eight steps, from 124 the last four. This second draw
        // happens only for tracks that are really cut.
        const auto cut = drawChance(rng, 0.4) ? 120 : 124;
        removeHits(events, [cut](const BeatEventV3& e) { return e.step >= cut; });
    }
}

void cleanUpPattern(BeatTracks& out, const GenerationSettings& settings, const PatternPass& pass)
{
    if (pass.hatInterval == 0 && ! pass.hatPatternSet)
        shapeRunVelocities(out[hatTrack]);

    const auto& snare = out[snareTrack];

    if (settings.percussionLayer)
        removeHits(out[rimTrack], [&snare](const BeatEventV3& e) { return hasHitOn(snare, e.step); });

    // A kick on step 24 is beat three of the second bar and goes only if the snare also hits 24.
    if (settings.dropBeatThreeKicks)
        removeHits(out[kickTrack], [&snare](const BeatEventV3& e) {
            return e.step % kStepsPerBar == beatThree && hasHitOn(snare, e.step);
        });

    for (auto& e : out[openHatTrack])
        e.ratchet = false;
}
} // namespace quillon
