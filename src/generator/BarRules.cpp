/*
 * Tells which hits of a bar must stay, whether its hats and kicks are playable, and whether two
 * bars match. The functions that build a bar or a list return a new one; sortBar alone changes the
 * bar it is given.
 */
#include "generator/BarRules.h"

#include <algorithm>
#include <set>
#include <utility>

#include "generator/TrackRules.h"
#include "model/GeneratorVocabulary.h"

namespace quillon
{
namespace
{
std::vector<int> stepsOfTrack(const LibraryBar& bar, int track)
{
    std::vector<int> steps;
    for (const auto& e : bar)
        if (e.track == track)
            steps.push_back(e.step);

    std::sort(steps.begin(), steps.end());
    return steps;
}

// The set drops repeats and order, and leaves velocity and offset out of the comparison.
std::set<std::pair<int, int>> positionsOf(const LibraryBar& bar)
{
    std::set<std::pair<int, int>> positions;
    for (const auto& e : bar)
        positions.emplace(e.track, e.step);
    return positions;
}
} // namespace

// Steps 4, 8 and 12 are the backbeats; step 0 is an anchor for the kick alone.
bool isAnchor(int track, int step) noexcept
{
    if (track == kickTrack)
        return step == 0;

    if (track == snareTrack || track == clapTrack)
        return step > 0 && step % 4 == 0;

    return false;
}

bool isBarAcceptable(const LibraryBar& bar)
{
    return areStepsAcceptable(openHatTrack, stepsOfTrack(bar, openHatTrack))
           && areStepsAcceptable(kickTrack, stepsOfTrack(bar, kickTrack));
}

bool barHasHit(const LibraryBar& bar, int track, int step) noexcept
{
    return std::any_of(bar.begin(), bar.end(),
                       [&](const LibraryEvent& e) { return e.track == track && e.step == step; });
}

void sortBar(LibraryBar& bar) { std::stable_sort(bar.begin(), bar.end(), libraryEventOrder); }

LibraryBar addAnchorsFrom(const LibraryBar& base, const LibraryBar& from)
{
    auto result = base;

    // The check looks at the growing result, so an anchor that `from` holds twice is added once.
    for (const auto& e : from)
        if (isAnchor(e.track, e.step) && ! barHasHit(result, e.track, e.step))
            result.push_back(e);

    sortBar(result);
    return result;
}

// Both ends of the range count, and a hit stored twice is listed twice.
std::vector<StepPosition> removableHits(const LibraryBar& bar, int track, int firstStep, int lastStep)
{
    std::vector<StepPosition> positions;

    for (const auto& e : bar)
        if (e.track == track && e.step >= firstStep && e.step <= lastStep && ! isAnchor(e.track, e.step))
            positions.push_back({ e.track, e.step });

    return positions;
}

bool haveSameHits(const LibraryBar& a, const LibraryBar& b) { return positionsOf(a) == positionsOf(b); }
} // namespace quillon
