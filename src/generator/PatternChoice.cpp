/*
 * Finds the library records that fit a group and draws one of the cheapest. collectCandidates
 * gathers record indices, patternPenalty scores each record against the settings, and pickPattern
 * adds a small cost for recent picks before it draws among the ties. The score for drums is taken
 * from a trial layout of the kick and snare, measured with the two step counters at the end, which
 * other stages can also run on finished tracks. The picks are remembered per group in the
 * workspace, so earlier calls influence later ones.
 */
#include "generator/PatternChoice.h"

#include <algorithm>
#include <array>

#include "patterns/RandomDraws.h"
#include "model/GeneratorVocabulary.h"

namespace quillon
{
namespace
{
// pickPattern doubles this to 16, so a record that earns it loses even to a recent pick with seven
// other points, which costs 15.
constexpr int runPenalty = 8;

std::vector<int> stepsOfTrackIn(const LibraryBar& bar, int track)
{
    std::vector<int> steps;
    for (const auto& e : bar)
        if (e.track == track)
            steps.push_back(e.step);
    return steps;
}

bool barsHoldTrack(const LibraryBar& first, const LibraryBar& second, int track)
{
    const auto plays = [track](const LibraryEvent& e) { return e.track == track; };
    return std::any_of(first.begin(), first.end(), plays) || std::any_of(second.begin(), second.end(), plays);
}

// The kick and snare steps of the phrase the record would make: its first two bars alternating.
struct KickSnareTrial
{
    std::vector<int> kicks;
    std::vector<int> snares;
};

// The inner modulo lets a record of one bar repeat itself. It also means the record must have a
// bar, which patternPenalty checks before it gets here. With 16 steps to a bar, a kick on step 4
// of the first bar lands on 4, 36, 68 and 100.
KickSnareTrial layOutKickAndSnare(const PatternRecord& record)
{
    KickSnareTrial trial;
    const auto numBars = record.bars.size();

    for (int k = 0; k < kNumBars; ++k)
        for (const auto& e : record.bars[((size_t) k % 2) % numBars])
        {
            if (e.track == kickTrack)
                trial.kicks.push_back(kStepsPerBar * k + e.step);
            else if (e.track == snareTrack)
                trial.snares.push_back(kStepsPerBar * k + e.step);
        }

    return trial;
}

// The penalty is charged once at most: a record that breaks both the kick and the snare rule still
// costs 8, not 16.
int kickAndSnarePenalty(const PatternRecord& record, const GenerationSettings& settings)
{
    const auto trial = layOutKickAndSnare(record);

    // Since the two bars alternate over the phrase, one offending bar in the record already shows
    // up four times here and reaches the limit of two.
    if (settings.avoidFourOnTheFloor && countFourOnTheFloorBars(trial.kicks) >= 2)
        return runPenalty;

    // A limit below 1 switches the snare check off.
    if (settings.maxSnareRun < 1)
        return 0;

    if (longestHitRun(trial.snares) > settings.maxSnareRun)
        return runPenalty;

    // The record's own end bar only shows up through variations, so it is checked as well.
    auto lastBarSnares = stepsOfTrackIn(record.bars.back(), snareTrack);
    // longestHitRun compares neighbours in the list, so the steps have to ascend.
    std::sort(lastBarSnares.begin(), lastBarSnares.end());
    return longestHitRun(lastBarSnares) > settings.maxSnareRun ? runPenalty : 0;
}

void remember(std::deque<int>& history, int pick)
{
    history.push_back(pick);
    while (history.size() > kPatternHistoryLength)
        history.pop_front();
}
} // namespace

int patternPenalty(const PatternRecord& record, const GenerationSettings& settings, int group)
{
    const auto numSelected = (int) std::count(settings.trackSelected.begin(), settings.trackSelected.end(), true);

    // The calls to front() below, and the modulo in layOutKickAndSnare, need at least one bar.
    if (record.bars.empty())
        return 0;

    const auto& first = record.bars.front();
    const auto& second = record.bars.size() >= 2 ? record.bars[1] : record.bars.front();
    int penalty = 0;

    if (numSelected <= kNumTracks - 1)
        for (auto t : tracksOfInstrumentGroup(group))
            if (settings.trackSelected[(size_t) t] && record.tracks.count(t) == 0)
                ++penalty;

    // In House and Techno a clap on its own counts as the backbeat; in other genres the snare is
    // required.
    const bool clapIsBackbeat = record.genre == kGenreHouse || record.genre == kGenreTechno;
    const bool hasBackbeat =
        barsHoldTrack(first, second, snareTrack) || (clapIsBackbeat && barsHoldTrack(first, second, clapTrack));

    if (numSelected >= kNumTracks)
    {
        if (group == hatsGroup && ! barsHoldTrack(first, second, hatTrack))
            ++penalty;

        if (group == drumsGroup && (! barsHoldTrack(first, second, kickTrack) || ! hasBackbeat))
            ++penalty;
    }

    if (group == drumsGroup && (settings.avoidFourOnTheFloor || settings.maxSnareRun > 0))
        penalty += kickAndSnarePenalty(record, settings);

    return penalty;
}

std::vector<int> collectCandidates(const BeatLibrary& library, int genre, int dense, int tension, int group)
{
    // Toms are all or nothing: with seven records the result is empty, and choosePatterns then
    // leaves the group without a pick.
    if (group == tomsGroup)
    {
        const auto& toms = library.candidates(genre, dense, tension, group);
        return toms.size() >= kEnoughCandidates ? toms : std::vector<int> {};
    }

    auto candidates = library.candidates(genre, dense, tension, group);

    // The levels are flipped with 1 - x, so they are taken to be 0 or 1. For dense 0 and tension 1
    // the pairs tried are (0, 0), (1, 1) and (1, 0).
    const std::array<std::pair<int, int>, 3> widenings {
        { { dense, 1 - tension }, { 1 - dense, tension }, { 1 - dense, 1 - tension } }
    };
    for (const auto& [d, t] : widenings)
    {
        // The count is tested before each widening and lists are appended whole, so the result may
        // exceed eight, or stay below it when all three are used up.
        if (candidates.size() >= kEnoughCandidates)
            break;

        const auto& more = library.candidates(genre, d, t, group);
        candidates.insert(candidates.end(), more.begin(), more.end());
    }

    return candidates;
}

int pickPattern(GeneratorWorkspace& workspace, const std::vector<int>& candidates, const GenerationSettings& settings,
                int group, int exclude, std::mt19937& rng)
{
    jassert(workspace.library != nullptr && ! candidates.empty());
    jassert(group >= 0 && group < kNumInstrumentGroups);

    const auto& library = *workspace.library;
    auto& history = workspace.histories[(size_t) GeneratorWorkspace::patternHistory(group)];
    std::vector<int> cheapest;
    int lowestCost = 0;

    for (auto m : candidates)
    {
        if (m < 0 || m >= (int) library.patterns.size())
        {
            jassertfalse; // candidates come from the library's own index
            continue;
        }

        const auto& record = library.patterns[(size_t) m];
        const bool recent = m == exclude || std::find(history.begin(), history.end(), m) != history.end();
        // Doubling the penalty leaves recency to decide between equal penalties and nothing more:
        // a recent record without faults costs 1 and still beats a fresh one with a single fault,
        // which costs 2.
        const auto cost = 2 * patternPenalty(record, settings, group) + (recent ? 1 : 0);

        if (cheapest.empty() || cost < lowestCost)
        {
            // A strictly lower cost drops the ties gathered so far and starts a new list.
            cheapest.assign(1, m);
            lowestCost = cost;
        }
        else if (cost == lowestCost)
        {
            cheapest.push_back(m);
        }
    }

    // Reached when no candidate was a valid index; nothing is drawn or remembered then.
    if (cheapest.empty())
        return -1;

    const auto pick = cheapest[drawIndex(rng, cheapest.size())];
    remember(history, pick);
    return pick;
}

// Steps 3, 4, 4, 5, 9 give 3: the second 4 leaves the run at 2, 5 raises it to 3, and 9 starts
// again at 1. An empty list gives 0.
int longestHitRun(const std::vector<int>& steps)
{
    int longest = 0;
    int run = 0;

    for (size_t i = 0; i < steps.size(); ++i)
    {
        if (i > 0 && steps[i] == steps[i - 1] + 1)
            ++run;
        else if (i == 0 || steps[i] != steps[i - 1])
            run = 1;

        longest = std::max(longest, run);
    }

    return longest;
}

int countFourOnTheFloorBars(const std::vector<int>& steps)
{
    std::array<int, kNumBars> quarterHits {};

    // Steps outside the phrase are skipped, which also keeps the bar index inside the array. Hits
    // on 0, 4, 8, 12, 16, 20 and 24 count as one bar, because the second bar has just three.
    for (auto step : steps)
        if (step >= 0 && step < kNumSteps && step % 4 == 0)
            ++quarterHits[(size_t) (step / kStepsPerBar)];

    return (int) std::count(quarterHits.begin(), quarterHits.end(), 4);
}
} // namespace quillon
