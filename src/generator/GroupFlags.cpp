/*
 * Picks the 0/1 flags that spread a density or tension level over the instrument groups. High and
 * Low return early; Mid tosses coins and then corrects the outcome if the groups being generated
 * all agree.
 */
#include "generator/GroupFlags.h"

#include <algorithm>
#include <vector>

#include "patterns/RandomDraws.h"

namespace quillon
{
std::array<int, kNumInstrumentGroups> pickGroupFlags(int storedLevel, const GenerationSettings& settings,
                                                     std::mt19937& rng)
{
    std::array<int, kNumInstrumentGroups> flags {};

    if (storedLevel == generationLevelHigh)
    {
        flags.fill(1);
        return flags;
    }
    if (storedLevel != generationLevelMid)
        return flags;

    // Groups without a selected track get a coin as well, but they are left out of the comparison
    // below.
    for (auto& flag : flags)
        flag = drawInt(rng, 0, 1);

    std::vector<int> listed;
    for (int group = 0; group < kNumInstrumentGroups; ++group)
    {
        const auto& tracks = tracksOfInstrumentGroup(group);
        if (std::any_of(tracks.begin(), tracks.end(),
                        [&settings](int t) { return settings.trackSelected[(size_t) t]; }))
            listed.push_back(group);
    }

    // A single generated group has nothing to differ from, so its coin stands.
    if (listed.size() < 2)
        return flags;

    const auto first = flags[(size_t) listed.front()];
    const bool allSame =
        std::all_of(listed.begin(), listed.end(), [&flags, first](int g) { return flags[(size_t) g] == first; });
    if (allSame)
    {
        // Flipping one drawn group is enough: flags 1 and 1 become 0 and 1 or 1 and 0.
        const auto group = listed[drawIndex(rng, listed.size())];
        flags[(size_t) group] = 1 - flags[(size_t) group];
    }
    return flags;
}
} // namespace quillon
