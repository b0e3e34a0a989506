/*
 * Picks which instrument groups to vary and applies a change to one bar of a group. The draw works
 * on group numbers alone, while the bar change reads and updates the shared context: the phrase,
 * its records and the flags of changed bars.
 */
#include "generator/VariationGroups.h"

#include "generator/BarVariationCandidates.h"
#include "patterns/RandomDraws.h"

namespace quillon
{
std::vector<int> pickVariationGroups(const std::vector<int>& candidateGroups, std::mt19937& rng, int count,
                                     bool allowToms)
{
    std::vector<int> remaining;
    std::vector<double> weights;
    for (const auto g : candidateGroups)
    {
        if (g < 0 || g >= kNumInstrumentGroups || (g == tomsGroup && ! allowToms))
            continue;

        remaining.push_back(g);
        weights.push_back(kGroupVariationWeights[(size_t) g]);
    }

    std::vector<int> chosen;
    // Fewer than count groups come back when the candidates run out, and a count of 0 gives an
    // empty list without a draw.
    while ((int) chosen.size() < count && ! remaining.empty())
    {
        const auto i = drawWeighted(rng, weights);
        chosen.push_back(remaining[i]);
        remaining.erase(remaining.begin() + (std::ptrdiff_t) i);
        weights.erase(weights.begin() + (std::ptrdiff_t) i);
    }
    return chosen;
}

bool varyGroupBar(VariationContext& context, int group, int bar, int level, int maxChanges, bool lateOnly)
{
    jassert(group >= 0 && group < kNumInstrumentGroups && bar >= 0 && bar < kNumBars);
    if (group < 0 || group >= kNumInstrumentGroups || bar < 0 || bar >= kNumBars)
        return false;

    const auto& record = context.records[(size_t) group];
    auto& current = context.phrase[(size_t) group][(size_t) bar];
    const auto* held = context.settings.heldTracks.data();
    const auto allowOpenHat = context.settings.allowOpenHat;

    // The search starts from the bar as it is now, so a second call on the same bar builds on the
    // first change.
    auto candidates =
        collectBarVariations(context.library, record, group, current, level, maxChanges, lateOnly, held, allowOpenHat);
    if (candidates.empty() && lateOnly)
        candidates =
            collectBarVariations(context.library, record, group, current, level, maxChanges, false, held, allowOpenHat);

    if (candidates.empty())
        return false;

    const auto i = pickBarVariation(candidates, context.rng);
    // The bar and its flag are set together, and only on success, so a false return leaves the
    // context's phrase untouched.
    current = std::move(candidates[i].result);
    context.changed[(size_t) group][(size_t) bar] = true;
    return true;
}
} // namespace quillon
