/*
 * Compares a varied beat with its source and puts source hits back, or takes new ones out,
 * according to the settings. Steps that add single hits run first, then checks that may restore a
 * whole track, and the beat-three rule last, so each later step judges what the earlier ones left.
 * A whole track is restored only if the source itself passes the check that the variation failed.
 * The source is never changed.
 */
#include "generator/VariationRepairs.h"

#include <algorithm>

#include "generator/PatternChoice.h"
#include "generator/TrackRules.h"

namespace quillon
{
namespace
{
constexpr int technoGenre = 2;
constexpr int beatThree = 8;
constexpr int rollLength = 4;
constexpr double loudSnareShare = 0.6;

// Adds every source event that passes `keep` on a step where the list has none yet, then sorts.
template <typename Keep>
void restoreMissing(BeatEventList& events, const BeatEventList& source, Keep&& keep)
{
    // The check reads the growing list, so when the source has two hits on one step only the first
    // that passes is added.
    for (const auto& e : source)
        if (keep(e) && ! hasHitOn(events, e.step))
            events.push_back(e);
    sortByStep(events);
}

bool isInSteps(const BeatEventV3& e, int first, int last) noexcept { return e.step >= first && e.step <= last; }

// A bar-end hat roll of the source (four ratchets or more in the range) is put back as it was.
void restoreHatRoll(BeatEventList& hats, const BeatEventList& sourceHats, int first, int last)
{
    // This counts ratcheted hits, not their repeats, so a roll over steps 60 to 63 needs all four
    // steps if each holds one hit.
    const auto ratchets = std::count_if(sourceHats.begin(), sourceHats.end(), [first, last](const BeatEventV3& e) {
        return e.ratchet && isInSteps(e, first, last);
    });
    if (ratchets < rollLength)
        return;

    // The range is emptied first so that new hits do not mix with the roll. The source hits are
    // appended at the end, and the caller has to sort afterwards.
    hats.erase(std::remove_if(hats.begin(), hats.end(),
                              [first, last](const BeatEventV3& e) { return isInSteps(e, first, last); }),
               hats.end());
    for (const auto& e : sourceHats)
        if (isInSteps(e, first, last))
            hats.push_back(e);
}

bool isBeatThreeKick(const BeatEventV3& kick, const BeatEventList& snares)
{
    // With 16 steps to a bar this matches steps 8, 24, 40 and so on, and only where a snare falls
    // on the same step.
    return kick.step % kStepsPerBar == beatThree && hasHitOn(snares, kick.step);
}

void dropBeatThreeKicks(BeatTracks& out, const BeatTracks& source)
{
    auto& kicks = out[kickTrack];
    // The copy remembers which kicks the variation had before the removal, so a source kick it had
    // dropped is not brought back.
    const auto before = kicks;
    const auto& snares = out[snareTrack];

    kicks.erase(std::remove_if(kicks.begin(), kicks.end(),
                               [&snares](const BeatEventV3& e) { return isBeatThreeKick(e, snares); }),
                kicks.end());

    // The source's own beat-three kicks stay where the variation had kept them.
    for (const auto& e : source[kickTrack])
        if (isBeatThreeKick(e, source[snareTrack]) && hasHitOn(before, e.step) && ! hasHitOn(kicks, e.step))
            kicks.push_back(e);

    sortByStep(kicks);
}
} // namespace

void repairVariation(BeatTracks& out, const BeatTracks& source, const VariationSettings& settings)
{
    if (settings.groupGenre[drumsGroup] == technoGenre)
        restoreMissing(out[kickTrack], source[kickTrack], [](const BeatEventV3& e) { return isQuarterStep(e.step); });

    if (settings.keepBreakbeat)
    {
        restoreMissing(out[kickTrack], source[kickTrack], [](const BeatEventV3&) { return true; });

        // With a loudest source snare of 110, snares from velocity 66 upwards are restored and
        // softer ones stay as varied.
        const auto peak = std::max(1, highestVelocity(source[snareTrack]));
        restoreMissing(out[snareTrack], source[snareTrack],
                       [peak](const BeatEventV3& e) { return e.velocity >= loudSnareShare * peak; });
    }

    if (settings.hatInterval > 0)
    {
        const auto interval = settings.hatInterval;
        auto& hats = out[hatTrack];
        restoreMissing(hats, source[hatTrack], [interval](const BeatEventV3& e) { return e.step % interval == 0; });
        // These ranges are the last beats of bars four and eight.
        restoreHatRoll(hats, source[hatTrack], 60, 63);
        restoreHatRoll(hats, source[hatTrack], 124, 127);
        sortByStep(hats);
    }

    if (! settings.allowOpenHat)
    {
        auto& openHats = out[openHatTrack];
        const auto& sourceOpenHats = source[openHatTrack];
        openHats.erase(
            std::remove_if(openHats.begin(), openHats.end(),
                           [&sourceOpenHats](const BeatEventV3& e) { return ! hasHitOn(sourceOpenHats, e.step); }),
            openHats.end());
    }

    // This runs after the kick restores, so their additions count too. A source with two such bars
    // of its own is left out, since restoring it would not help.
    if (settings.avoidFourOnTheFloor && countFourOnTheFloorBars(stepsOf(out[kickTrack])) >= 2
        && countFourOnTheFloorBars(stepsOf(source[kickTrack])) <= 1)
        out[kickTrack] = source[kickTrack];

    if (settings.maxSnareRun > 0 && longestHitRun(stepsOf(out[snareTrack])) > settings.maxSnareRun
        && longestHitRun(stepsOf(source[snareTrack])) <= settings.maxSnareRun)
        out[snareTrack] = source[snareTrack];

    // A track that breaks the rules in the source as well stays as varied.
    for (size_t t = 0; t < out.size(); ++t)
        if (! isTrackAcceptable((int) t, out[t]) && isTrackAcceptable((int) t, source[t]))
            out[t] = source[t];

    // Coming last, this also covers kicks restored above. A held kick track is skipped so that it
    // is not altered.
    if (settings.dropBeatThreeKicks && ! settings.heldTracks[kickTrack])
        dropBeatThreeKicks(out, source);
}
} // namespace quillon
