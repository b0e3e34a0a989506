/*
 * Draws one sound per unlocked track from the pool: an optional single pack first, then the tracks
 * that are not toms, then the tom tracks, which fall back on shared unsized toms. The results
 * point into the pool's own lists, so they hold only until those vectors change. The draws take
 * from the caller's engine in a fixed order, so adding or moving one changes the kit a given seed
 * produces.
 */
#include "kits/KitGenerator.h"

#include <algorithm>

namespace quillon::kitgenerator
{
std::vector<const FolderPoolEntry*> pickPoolCandidates(const std::vector<FolderPoolEntry>& list, int pack)
{
    std::vector<const FolderPoolEntry*> named, others;
    for (const auto& entry : list)
        if (pack < 0 || entry.pack == pack)
            (entry.matchedByName ? named : others).push_back(&entry);
    return named.empty() ? others : named;
}

std::vector<int> packCoverages(const FolderPool& pool)
{
    std::vector<int> coverage((size_t) std::max(pool.packCount, 0), 0);
    for (const auto& list : pool.lists)
    {
        // Fresh for each category list, so a pack with forty sounds in one category still counts
        // once there.
        std::vector<bool> seen(coverage.size(), false);
        for (const auto& entry : list)
            if (entry.pack >= 0 && entry.pack < (int) coverage.size() && ! seen[(size_t) entry.pack])
            {
                seen[(size_t) entry.pack] = true;
                ++coverage[(size_t) entry.pack];
            }
    }
    return coverage;
}

int packThreshold(const std::vector<int>& coverages)
{
    const int highest = coverages.empty() ? 0 : *std::max_element(coverages.begin(), coverages.end());
    // Half the best coverage, rounded up: a highest of 9 gives 5. The floor of 3 means that a pool
    // whose best pack covers two categories has no eligible pack.
    return std::max(3, (highest + 1) / 2);
}

// `n` must be at least 1, or the range is invalid; the callers here rule out an empty list first.
int uniformPick(int n, std::mt19937& engine) { return std::uniform_int_distribution<int>(0, n - 1)(engine); }

int choosePack(const FolderPool& pool, std::mt19937& engine)
{
    if (pool.packCount <= 0)
        return -1;
    const auto coverages = packCoverages(pool);
    const int threshold = packThreshold(coverages);
    std::vector<int> eligible;
    for (size_t p = 0; p < coverages.size(); ++p)
        if (coverages[p] >= threshold)
            eligible.push_back((int) p);
    return eligible.empty() ? -1 : eligible[(size_t) uniformPick((int) eligible.size(), engine)];
}

int sharedTomFor(int k, int waiting, int kept)
{
    if (kept <= 1)
        return 0;
    // Spreads the tracks evenly, rounding to the nearest tom: three tracks over two toms take 0,
    // 1, 1, and two tracks over three toms take 0, 2. The inner max keeps a lone track from
    // dividing by zero.
    return std::min(((waiting - 1) / 2 + k * (kept - 1)) / std::max(waiting - 1, 1), kept - 1);
}

std::array<const FolderPoolEntry*, kNumTracks>
drawPoolPicks(const FolderPool& pool, bool onePack, const std::array<bool, kNumTracks>& locked, std::mt19937& engine)
{
    std::array<const FolderPoolEntry*, kNumTracks> picks {};
    const int pack = onePack ? choosePack(pool, engine) : -1;

    const auto candidatesOf = [&](int category) {
        auto candidates = pickPoolCandidates(pool.lists[(size_t) category], pack);
        // A pack without this category borrows from the whole pool, so a one-pack kit can still
        // mix packs.
        if (pack >= 0 && candidates.empty())
            candidates = pickPoolCandidates(pool.lists[(size_t) category], -1);
        return candidates;
    };

    for (int t = 0; t < kNumTracks; ++t)
    {
        if (isTomTrack(t) || locked[(size_t) t])
            continue;
        const auto candidates = candidatesOf(t);
        if (! candidates.empty())
            picks[(size_t) t] = candidates[(size_t) uniformPick((int) candidates.size(), engine)];
    }

    auto shared = candidatesOf(kUnsizedTomCategory);
    const int n = (int) shared.size();
    // A full shuffle, so the cut to three below keeps a random choice rather than the first ones
    // discovered.
    for (int k = 0; k + 1 < n; ++k)
        std::swap(shared[(size_t) k], shared[(size_t) (k + uniformPick(n - k, engine))]);
    shared.resize((size_t) std::min(3, n));
    std::stable_sort(shared.begin(), shared.end(), [](const auto* a, const auto* b) { return a->tone < b->tone; });

    // Filled from low to high, matching the rising tone of `shared`, so the lower tom track gets
    // the darker sound.
    std::vector<int> waiting;
    for (const int t : { kLowTomTrack, kMidTomTrack, kHighTomTrack })
    {
        if (locked[(size_t) t])
            continue;
        const auto candidates = candidatesOf(t);
        if (! candidates.empty())
            picks[(size_t) t] = candidates[(size_t) uniformPick((int) candidates.size(), engine)];
        else
            waiting.push_back(t);
    }

    const int kept = (int) shared.size();
    if (kept > 0)
        for (int k = 0; k < (int) waiting.size(); ++k)
            picks[(size_t) waiting[(size_t) k]] = shared[(size_t) sharedTomFor(k, (int) waiting.size(), kept)];
    return picks;
}
} // namespace quillon::kitgenerator
