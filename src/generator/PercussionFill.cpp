/*
 * Swaps the tail of a bar for a fill, building each attempt apart so the bar stays whole until one
 * really moves its hits.
 */
#include "generator/PercussionFill.h"

#include "generator/BarRules.h"
#include "generator/RandomShuffle.h"

namespace quillon
{
void insertPercussionFill(GroupBars& bars, std::vector<const PercussionRecord*>& fills, std::mt19937& rng, int bar)
{
    jassert(bar >= 0 && bar < kNumBars);
    auto& target = bars[(size_t) bar];

    shuffleInPlace(fills, rng);

    for (const auto* fill : fills)
    {
        LibraryBar filled;
        // A fill starting at step 12 keeps the bar's hits on steps 0 to 11.
        for (const auto& e : target)
            if (e.step < fill->barsOrStart)
                filled.push_back(e);

        filled.insert(filled.end(), fill->events.begin(), fill->events.end());

        if (! filled.empty() && ! haveSameHits(filled, target))
        {
            target = std::move(filled);
            return;
        }
    }
}
} // namespace quillon
