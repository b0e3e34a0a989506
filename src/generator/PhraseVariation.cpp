/*
 * Changes one bar of the phrase by visiting the picked groups in a weighted random order until
 * enough of them have changed. Each visited group first tries the last bar of its own record, if
 * allowed, and otherwise draws from the variations that fit the bar as it stands. Both routes
 * overwrite the bar in the phrase directly.
 */
#include "generator/PhraseVariation.h"

#include <vector>

#include "generator/BarRules.h"
#include "generator/BarVariationCandidates.h"
#include "generator/BeatLibrary.h"
#include "patterns/RandomDraws.h"

namespace quillon
{
namespace
{
constexpr int lastBar = kNumBars - 1;

// Moves the record's own end bar in, keeping the bar's anchors. Returns true when it did.
bool trySwapInLastBar(const PatternRecord& record, LibraryBar& current, int bar, std::mt19937& rng)
{
    // The caller makes sure the record has at least two bars. In a two-bar record the last bar is
    // already what odd phrase bars were laid out from, so for bar 7 nothing is swapped.
    const auto& last = record.bars.back();
    const auto& reference = record.bars[(size_t) (bar % 2)];

    if (haveSameHits(last, reference))
        return false;

    auto merged = addAnchorsFrom(last, current);
    if (! isBarAcceptable(merged) && isBarAcceptable(current))
        return false;

    // The coin is tossed only once a swap is possible, so refused swaps use up no random draw.
    if (! drawChance(rng, 0.5))
        return false;

    current = std::move(merged);
    return true;
}
} // namespace

int varyPhraseBar(const GeneratorWorkspace& workspace, const PhraseSettings& settings, Phrase& phrase, int bar,
                  int maxChanges, int strength, bool lateOnly, bool allowLastBar, std::mt19937& rng)
{
    jassert(workspace.library != nullptr && bar >= 0 && bar < kNumBars);
    if (workspace.library == nullptr || bar < 0 || bar >= kNumBars)
        return 0;

    const auto& library = *workspace.library;
    constexpr int strongStrength = 5;

    // These two lists run in parallel and must lose the same index together, or weights would
    // apply to the wrong groups.
    std::vector<int> groups;
    std::vector<double> weights;
    for (int g = 0; g < kNumInstrumentGroups; ++g)
    {
        const auto pick = settings.picks[(size_t) g];
        if (pick < 0 || pick >= (int) library.patterns.size())
            continue;

        // Tom fills belong at the end of the phrase unless the variation is strong.
        if (g == tomsGroup && strength < strongStrength && bar != lastBar)
            continue;

        groups.push_back(g);
        weights.push_back(kGroupVariationWeights[(size_t) g]);
    }

    // Strong changes use level 3 on any bar; weaker ones get 2 on the last bar and 1 elsewhere.
    const int level = strength >= strongStrength ? 3 : (bar == lastBar ? 2 : 1);
    int changes = 0;

    // A group leaves the draw once visited, changed or not. One that found nothing does not count,
    // so another group can take its place.
    while (! groups.empty())
    {
        const auto chosen = drawWeighted(rng, weights);
        const auto g = groups[chosen];
        groups.erase(groups.begin() + (std::ptrdiff_t) chosen);
        weights.erase(weights.begin() + (std::ptrdiff_t) chosen);

        const auto& record = library.patterns[(size_t) settings.picks[(size_t) g]];
        auto& current = phrase[(size_t) g][(size_t) bar];
        bool changed = false;

        if (allowLastBar && record.bars.size() >= 2)
            changed = trySwapInLastBar(record, current, bar, rng);

        if (! changed)
        {
            const auto candidates = collectBarVariations(library, record, g, current, level, strength, lateOnly,
                                                         nullptr, settings.settings.allowOpenHat);
            if (! candidates.empty())
            {
                current = candidates[pickBarVariation(candidates, rng)].result;
                changed = true;
            }
        }

        if (changed)
            ++changes;

        if (changes >= maxChanges)
            break;
    }

    return changes;
}
} // namespace quillon
