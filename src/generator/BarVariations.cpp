/*
 * Derives bar variations from multi-bar patterns. Each later bar is compared with the first one,
 * the difference becomes a text key, and that key decides whether a new entry is stored or the
 * count of an earlier one goes up. The helpers for the key and the late test work on plain lists
 * of added and removed hits.
 */
#include "generator/BarVariations.h"

#include <algorithm>
#include <unordered_map>

#include "generator/BarRules.h"

namespace quillon
{
namespace
{
BarVariation compareWithFirstBar(const LibraryBar& firstBar, const LibraryBar& laterBar)
{
    // Crashes mark phrase starts rather than a change of groove, so they never make a variation.
    BarVariation variation;

    // Hits match by track and step alone, so one that changes only its velocity, offset or
    // ratchets is no difference.
    for (const auto& event : laterBar)
        if (event.track != crashTrack && ! barHasHit(firstBar, event.track, event.step))
            variation.added.push_back(event);

    for (const auto& event : firstBar)
        if (event.track != crashTrack && ! barHasHit(laterBar, event.track, event.step))
            variation.removed.push_back({ event.track, event.step });

    variation.lateOnly = isLateOnlyChange(variation.added, variation.removed);

    return variation;
}
} // namespace

bool isLateOnlyChange(const std::vector<LibraryEvent>& added, const std::vector<StepPosition>& removed)
{
    constexpr int lateStep = 8;
    // Empty lists pass, so a change that only adds is judged by its added hits. Adding step 14
    // while removing step 7 gives false.
    return std::all_of(added.begin(), added.end(), [](const LibraryEvent& e) { return e.step >= lateStep; })
           && std::all_of(removed.begin(), removed.end(), [](const StepPosition& p) { return p.step >= lateStep; });
}

std::string barVariationKey(const std::vector<LibraryEvent>& added, const std::vector<StepPosition>& removed)
{
    std::string key;

    // Adding track 1 on step 14 with 2 ratchets and removing track 0 on step 12 gives
    // "+1.14.2-0.12". The order of the hits is part of the key.
    for (const auto& event : added)
        key +=
            "+" + std::to_string(event.track) + "." + std::to_string(event.step) + "." + std::to_string(event.ratchets);

    for (const auto& position : removed)
        key += "-" + std::to_string(position.track) + "." + std::to_string(position.step);

    return key;
}

BarVariationLists deriveBarVariations(const std::vector<PatternRecord>& patterns)
{
    BarVariationLists lists;
    // Maps each key to a position in its list. Positions stay valid while the list grows, where
    // pointers might not.
    std::array<std::unordered_map<std::string, size_t>, kNumVariationLists> seenKeys;

    for (const auto& pattern : patterns)
    {
        if (pattern.genre < 0 || pattern.genre >= kNumLibraryGenres || pattern.group < 0
            || pattern.group >= kNumInstrumentGroups)
        {
            jassertfalse; // the parser only keeps records of known genres and groups
            continue;
        }

        const auto listIndex = (size_t) variationListIndex(pattern.genre, pattern.group);
        auto& list = lists[listIndex];
        auto& keys = seenKeys[listIndex];

        // Starting at 1 skips patterns with one bar or none, so front() is not called on an empty
        // list.
        for (size_t k = 1; k < pattern.bars.size(); ++k)
        {
            auto variation = compareWithFirstBar(pattern.bars.front(), pattern.bars[k]);

            if (variation.added.empty() && variation.removed.empty())
                continue;

            // The size before the push is the index the new entry will get.
            const auto [position, isNew] =
                keys.try_emplace(barVariationKey(variation.added, variation.removed), list.size());

            if (! isNew)
            {
                // The entry keeps the dense and tension of the pattern that showed it first.
                ++list[position->second].count;
                continue;
            }

            variation.dense = pattern.dense;
            variation.tension = pattern.tension;
            variation.count = 1;
            list.push_back(std::move(variation));
        }
    }

    return lists;
}
} // namespace quillon
