#include "generator/BarRules.h"

#include <algorithm>
#include <set>
#include <utility>

#include "generator/GeneratorVocabulary.h"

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

bool hasMisplacedOpenHat(const std::vector<int>& steps) noexcept
{
    for (size_t i = 0; i < steps.size(); ++i)
    {
        if (steps[i] % 4 == 0)
            return true;

        if (i > 0 && steps[i] == steps[i - 1] + 1)
            return true;
    }
    return false;
}

bool hasFiveKicksInARow(const std::vector<int>& steps) noexcept
{
    constexpr int longestAllowedRun = 4;
    int run = 0;

    for (size_t i = 0; i < steps.size(); ++i)
    {
        run = (i > 0 && steps[i] == steps[i - 1] + 1) ? run + 1 : 1;

        if (run > longestAllowedRun)
            return true;
    }
    return false;
}

std::set<std::pair<int, int>> positionsOf(const LibraryBar& bar)
{
    std::set<std::pair<int, int>> positions;
    for (const auto& e : bar)
        positions.emplace(e.track, e.step);
    return positions;
}
} // namespace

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
    return ! hasMisplacedOpenHat(stepsOfTrack(bar, openHatTrack)) && ! hasFiveKicksInARow(stepsOfTrack(bar, kickTrack));
}

bool barHasHit(const LibraryBar& bar, int track, int step) noexcept
{
    return std::any_of(bar.begin(), bar.end(), [&](const LibraryEvent& e) { return e.track == track && e.step == step; });
}

void sortBar(LibraryBar& bar)
{
    std::stable_sort(bar.begin(), bar.end(), libraryEventOrder);
}

LibraryBar addAnchorsFrom(const LibraryBar& base, const LibraryBar& from)
{
    auto result = base;

    for (const auto& e : from)
        if (isAnchor(e.track, e.step) && ! barHasHit(result, e.track, e.step))
            result.push_back(e);

    sortBar(result);
    return result;
}

std::vector<StepPosition> removableHits(const LibraryBar& bar, int track, int firstStep, int lastStep)
{
    std::vector<StepPosition> positions;

    for (const auto& e : bar)
        if (e.track == track && e.step >= firstStep && e.step <= lastStep && ! isAnchor(e.track, e.step))
            positions.push_back({ e.track, e.step });

    return positions;
}

bool haveSameHits(const LibraryBar& a, const LibraryBar& b)
{
    return positionsOf(a) == positionsOf(b);
}
} // namespace quillon
