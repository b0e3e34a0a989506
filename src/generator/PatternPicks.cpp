/*
 * Chooses the library record for each group and replaces choices whose assembled tracks break the
 * rules. choosePatterns makes the first picks from the records alone; once the caller has
 * assembled a phrase from them, repairPicks checks the real events and lets repick try other
 * records. Picks and tracks are updated together, so picks keeps naming the records that the
 * repaired tracks came from.
 */
#include "generator/PatternPicks.h"

#include "generator/PatternChoice.h"
#include "generator/PhraseAssembly.h"
#include "generator/TrackRules.h"

namespace quillon
{
namespace
{
// The tracks that are checked, in checking order.
constexpr std::array<int, 3> kCheckedTracks { openHatTrack, kickTrack, snareTrack };

std::vector<int> candidatesFor(const GeneratorWorkspace& workspace, const GenerationSettings& settings, int group)
{
    const auto g = (size_t) group;
    return collectCandidates(*workspace.library, settings.groupGenre[g], settings.groupDense[g],
                             settings.groupTension[g], group);
}

// All checked tracks of the group are tested, not just the one that failed, so a new record cannot
// mend one track while breaking another.
bool groupPasses(const BeatTracks& tracks, const GenerationSettings& settings, int group)
{
    for (const auto t : kCheckedTracks)
        if (instrumentGroupOfTrack(t) == group && ! passesPickRules(t, tracks[(size_t) t], settings))
            return false;
    return true;
}

// Tries other records for the group. Returns true when one made the group's tracks pass; out and
// picks then hold it.
bool repick(BeatTracks& out, GeneratorWorkspace& workspace, const GenerationSettings& settings,
            std::array<int, kNumInstrumentGroups>& picks, int group, std::mt19937& rng)
{
    const auto g = (size_t) group;
    BeatTracks scratch;

    for (int attempt = 0; attempt < kMaxRepicks; ++attempt)
    {
        const auto candidates = candidatesFor(workspace, settings, group);
        if (candidates.empty())
            return false;

        PhraseSettings trial { settings, picks };
        // The current pick is passed as the one to exclude, which makes it dearer but not
        // impossible. Each try also enters the group's history, so later tries lean towards other
        // records.
        trial.picks[g] = pickPattern(workspace, candidates, settings, group, picks[g], rng);
        // The whole phrase is assembled into scratch, and out stays untouched until a try passes.
        assemblePhrase(scratch, workspace, trial, rng);

        if (groupPasses(scratch, settings, group))
        {
            // Just this group's tracks are taken over; the other groups keep the events they
            // already had in out.
            for (const auto t : tracksOfInstrumentGroup(group))
                out[(size_t) t] = scratch[(size_t) t];

            picks[g] = trial.picks[g];
            return true;
        }
    }

    return false;
}
} // namespace

std::array<int, kNumInstrumentGroups> choosePatterns(GeneratorWorkspace& workspace, const GenerationSettings& settings,
                                                     std::mt19937& rng)
{
    std::array<int, kNumInstrumentGroups> picks { -1, -1, -1, -1 };

    for (int g = 0; g < kNumInstrumentGroups; ++g)
    {
        if (! isGroupSelected(settings, g))
            continue;

        const auto candidates = candidatesFor(workspace, settings, g);
        // No record has index -1, so on a first pick the history alone makes a record dearer.
        if (! candidates.empty())
            picks[(size_t) g] = pickPattern(workspace, candidates, settings, g, -1, rng);
    }

    return picks;
}

bool passesPickRules(int track, const BeatEventList& events, const GenerationSettings& settings)
{
    if (track == openHatTrack)
        return isTrackAcceptable(track, events);

    if (track == kickTrack)
    {
        const auto steps = stepsOf(events);
        // One bar with four on the floor is tolerated and two are not, the same threshold the
        // penalty uses, but measured here on the assembled phrase.
        return areStepsAcceptable(track, steps)
               && ! (settings.avoidFourOnTheFloor && countFourOnTheFloorBars(steps) >= 2);
    }

    // A limit of 0 or less accepts a run of any length.
    if (track == snareTrack)
        return settings.maxSnareRun <= 0 || longestHitRun(stepsOf(events)) <= settings.maxSnareRun;

    return true;
}

void repairPicks(BeatTracks& out, GeneratorWorkspace& workspace, const GenerationSettings& settings,
                 std::array<int, kNumInstrumentGroups>& picks, std::mt19937& rng)
{
    for (const auto track : kCheckedTracks)
    {
        const auto group = instrumentGroupOfTrack(track);
        auto& events = out[(size_t) track];

        // A group without a pick has no record to replace, so its tracks are left alone.
        if (picks[(size_t) group] < 0 || passesPickRules(track, events, settings))
            continue;

        if (repick(out, workspace, settings, picks, group, rng))
            continue;

        // After a failed repick the events are still those from before it. A snare run that is
        // merely too long is therefore kept as long as isTrackAcceptable accepts the track.
        if (! isTrackAcceptable(track, events))
            events.clear();
    }
}
} // namespace quillon
