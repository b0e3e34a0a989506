/*
 * Makes at most one small random change on each listed track of a generated beat, then clears
 * kicks that collide with a snare in mid-bar. For each track, the fill collects the steps where a
 * change is possible, draws a kind and a step, and applies it to a copy that replaces the list
 * only if the track rules accept it. Tracks are worked in the order given, so a later hat track
 * sees what an earlier one received. The kick clean-up comes last because the fills can create new
 * collisions. The edit for the pad's own kicks is built separately from the generated lists.
 */
#include "engine/processor/GeneratedBeatFill.h"

#include <algorithm>
#include <cmath>

#include "generator/HitShaping.h"
#include "patterns/RandomDraws.h"
#include "generator/TrackRules.h"
#include "model/GeneratorVocabulary.h"

namespace quillon
{
namespace
{
// A try can fail because of what it happened to draw, so a further try on the same track can still
// succeed.
constexpr int attemptsPerTrack = 8;
// At 16 steps to a bar, which twoBars implies, this is the first step of the eighth bar.
constexpr int lastBarStart = 112;
constexpr int twoBars = 32;

enum class FillKind
{
    ratchet,
    addition,
    removal
};

// The pointer leads into the list and holds only until the list is changed.
const BeatEventV3* eventAt(const BeatEventList& events, int step)
{
    const auto it = std::find_if(events.begin(), events.end(), [step](const BeatEventV3& e) { return e.step == step; });
    return it != events.end() ? &*it : nullptr;
}

bool isBeatThreeKickOnSnare(const BeatEventV3& kick, const BeatEventList& snare)
{
    // Step 24, for example, is step 8 of the second bar, since 24 % 16 = 8.
    return kick.step % kStepsPerBar == 8 && hasHitOn(snare, kick.step);
}

// Keeps a reference to the flags, so it must not outlive the generation result.
struct TrackFill
{
    int track;
    const GenerationResult& flags;

    bool isProtected(int step, const BeatEventV3& event) const
    {
        const auto inBar = step % kStepsPerBar;
        if (track == kickTrack && inBar == 0)
            return true;
        if ((track == snareTrack || track == clapTrack) && (inBar == 4 || inBar == 8 || inBar == 12))
            return true;
        if (track == kickTrack && flags.kickGroupTechno && isQuarterStep(step))
            return true;
        // With an interval of 4, hat hits on steps 0, 4, 8 and so on are guarded, as are ratcheted
        // hits anywhere. The test for an interval above 0 comes first and prevents a modulo by
        // zero.
        return track == hatTrack && flags.hatInterval > 0 && (step % flags.hatInterval == 0 || event.ratchet);
    }

    float additionShare(int step) const
    {
        const bool backbeatTrack = track == rimTrack || track == snareTrack || track == clapTrack;
        // With a loudest hit of 100, an added snare off the quarters gets 55 and one on a quarter
        // gets 75.
        return backbeatTrack && ! isQuarterStep(step) ? 0.55f : 0.75f;
    }

    // Each kind does nothing where the step does not suit it. Repeats depend on this, because
    // later bars may hold other hits than the step that was drawn.
    void apply(FillKind kind, int step, int hits, int loudest, const BeatEventList* partner, BeatEventList& list) const
    {
        const auto it = std::find_if(list.begin(), list.end(), [step](const BeatEventV3& e) { return e.step == step; });
        switch (kind)
        {
            case FillKind::ratchet:
                if (it != list.end() && ! it->ratchet)
                {
                    it->ratchet = true;
                    it->ratchetCount = hits;
                }
                break;
            case FillKind::addition:
                // The partner is checked here and not when steps are collected, so an added hat on
                // an open hat's step, or the reverse, changes nothing.
                if (it == list.end() && (partner == nullptr || ! hasHitOn(*partner, step)))
                {
                    const auto velocity = (int) std::lround(additionShare(step) * (float) loudest);
                    // Appended at the end, so the list is out of step order until attempt sorts
                    // it.
                    list.push_back(plainHit(step, std::max(1, velocity)));
                }
                break;
            case FillKind::removal:
                if (it != list.end() && ! isProtected(step, *it))
                    list.erase(it);
                break;
        }
    }

    // One try; true when it changed the list.
    bool attempt(BeatEventList& list, const BeatEventList* partner, std::mt19937& rng) const
    {
        // One draw picks the range: below 0.25 the last bar, otherwise the first two bars with
        // repeats.
        const auto u = drawUnit(rng);
        const bool lastBar = u < 0.25;
        const int first = lastBar ? lastBarStart : 0;
        const int end = lastBar ? kNumSteps : twoBars;

        std::vector<int> ratchets, additions, removals;
        for (int m = first; m < end; ++m)
        {
            if (const auto* event = eventAt(list, m))
            {
                if (! event->ratchet && track != kickTrack && track != openHatTrack)
                    ratchets.push_back(m);
                // A track's only hit is not offered for removal.
                if (list.size() >= 2 && ! isProtected(m, *event))
                    removals.push_back(m);
            }
            else if ((hasHitOn(list, m - 1) || hasHitOn(list, m + 1) || hasHitOn(list, m - 2) || hasHitOn(list, m + 2))
                     && (track != openHatTrack || ! isQuarterStep(m)))
            {
                // An added hit lies at most two steps from an existing one, which may be outside
                // the range: step 112 can follow a hit on 110. Open hats are kept off quarter
                // steps.
                additions.push_back(m);
            }
        }

        // Only kinds with at least one step enter, so both index draws below have something to
        // choose from. The kind is drawn before the step, so a kind with many steps is not
        // favoured over one with few.
        std::vector<std::pair<FillKind, const std::vector<int>*>> kinds;
        if (! ratchets.empty())
            kinds.emplace_back(FillKind::ratchet, &ratchets);
        if (! additions.empty())
            kinds.emplace_back(FillKind::addition, &additions);
        if (! removals.empty())
            kinds.emplace_back(FillKind::removal, &removals);
        if (kinds.empty())
            return false;

        const auto& [kind, steps] = kinds[drawIndex(rng, kinds.size())];
        const auto step = (*steps)[drawIndex(rng, steps->size())];
        const auto hits = drawUnit(rng) < 0.7 ? 2 : 3;
        const auto loudest = std::max(1, highestVelocity(list));

        // Changes go to a copy, so a rejected try leaves the track untouched.
        auto candidate = list;
        apply(kind, step, hits, loudest, partner, candidate);
        // Step 5 repeats on 37, 69 and 101, while step 20 repeats on 52 and 84 only, as 116 falls
        // in the last bar.
        if (! lastBar)
            for (auto repeat = step + twoBars; repeat < lastBarStart; repeat += twoBars)
                apply(kind, repeat, hits, loudest, partner, candidate);
        sortByStep(candidate);

        // Repeated removals can empty the list even though it started with two or more hits, hence
        // the test for empty.
        if (candidate == list || candidate.empty() || ! isTrackAcceptable(track, candidate))
            return false;

        // Done after the comparison above, so new velocities alone cannot pass for a change.
        if (track == hatTrack && flags.hatInterval == 0)
            shapeRunVelocities(candidate);
        list = std::move(candidate);
        return true;
    }
};

bool isLeftAlone(int track, const GenerationResult& flags)
{
    if ((track == hatTrack || track == openHatTrack) && flags.hatsFixed)
        return true;
    if ((track == kickTrack || track == snareTrack) && flags.breakbeat)
        return true;
    // The range test also protects the caller, which evaluates this before it indexes work.
    return track == crashTrack || track < 0 || track >= kNumTracks;
}
} // namespace

void fillGeneratedTracks(BeatTracks& work, const std::vector<int>& tracks, const GenerationResult& flags,
                         std::mt19937& rng)
{
    for (const auto t : tracks)
    {
        if (isLeftAlone(t, flags) || work[(size_t) t].empty())
            continue;

        const BeatEventList* partner = t == hatTrack       ? &work[openHatTrack]
                                       : t == openHatTrack ? &work[hatTrack]
                                                           : nullptr;
        const TrackFill fill { t, flags };
        for (int i = 0; i < attemptsPerTrack; ++i)
            if (fill.attempt(work[(size_t) t], partner, rng))
                break;
    }

    // Looks at the whole KICK and SNARE lists, whether or not those tracks were listed for
    // filling.
    if (flags.dropBeatThreeKicks)
        removeKicksUnderBeatThreeSnares(work[kickTrack], work[snareTrack]);
}

void removeKicksUnderBeatThreeSnares(BeatEventList& kicks, const BeatEventList& snare)
{
    kicks.erase(std::remove_if(kicks.begin(), kicks.end(),
                               [&snare](const BeatEventV3& e) { return isBeatThreeKickOnSnare(e, snare); }),
                kicks.end());
}

stepedit::EventEdit makeKickSeparationEdit(const BeatEventList& generatedKicks, const BeatEventList& snare)
{
    // Only steps where a generated kick must go and none stays; kicks the selection merge kept
    // from before stay.
    std::vector<int> kept, dropped;
    // With generated kicks on 0, 8 and 24 and a snare on 8, only step 8 is dropped; a pad kick on
    // 40 stays even if a snare is there.
    for (const auto& kick : generatedKicks)
        if (! isBeatThreeKickOnSnare(kick, snare))
            kept.push_back(kick.step);
    for (const auto& kick : generatedKicks)
        if (std::find(kept.begin(), kept.end(), kick.step) == kept.end())
            dropped.push_back(kick.step);

    // The steps are captured by value, so the edit can run after both lists are gone.
    return [dropped](std::vector<BeatEventV3>& events, const std::vector<int>&, int) {
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [&dropped](const BeatEventV3& e) {
                                        return std::find(dropped.begin(), dropped.end(), e.step) != dropped.end();
                                    }),
                     events.end());
    };
}
} // namespace quillon
