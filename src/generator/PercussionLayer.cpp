/*
 * Writes the percussion categories into an already assembled beat, one category at a time. For
 * each, a source is chosen that says whether to keep, clear or replace the tracks; replacement
 * material is varied, tiled over the bars, given fills and written out as events. The snare track
 * must already hold its hits, because RIM is fitted around them.
 */
#include "generator/PercussionLayer.h"

#include <algorithm>

#include "generator/BeatLibrary.h"
#include "generator/PercussionFill.h"
#include "generator/PercussionVariation.h"
#include "generator/PhraseAssembly.h"
#include "patterns/RandomDraws.h"
#include "generator/TrackRules.h"

namespace quillon
{
namespace
{
constexpr double lastBarFillChance = 0.8;
// Multiplied by the bar-four chance for the tension, so the middle of the phrase gets a fill less
// often than that chance alone would give.
constexpr double barFourFillShare = 0.6;

bool isCategorySelected(const GenerationSettings& settings, int category)
{
    const auto& tracks = percussionTracksForCategory(category);
    return std::any_of(tracks.begin(), tracks.end(), [&settings](int t) { return settings.trackSelected[(size_t) t]; });
}

// Genre and level must both match, with no fallback. An empty result is fine: insertPercussionFill
// then leaves the bar as it is.
std::vector<const PercussionRecord*> fillsFor(const BeatLibrary& library, const GenerationSettings& settings,
                                              int category)
{
    std::vector<const PercussionRecord*> fills;
    for (const auto& fill : library.fills)
        if (fill.category == category && hasMaskBit(fill.genreMask, settings.percussionGenre)
            && hasMaskBit(fill.levelMask, settings.percussionLevel))
            fills.push_back(&fill);
    return fills;
}

void writeBars(BeatTracks& out, const GroupBars& bars, int category)
{
    for (int k = 0; k < kNumBars; ++k)
        for (const auto& e : bars[(size_t) k])
        {
            const auto step = kStepsPerBar * k + e.step;
            if (e.track == rimTrack && hasHitOn(out[snareTrack], step))
                continue;

            // A hit with one ratchet is stored with the flag off and a count of 2, one with three
            // ratchets with the flag on and a count of 3, so the stored count does not drop below
            // 2.
            out[(size_t) e.track].push_back(
                { step, 0, std::clamp(e.velocity, 1, 127), e.ratchets >= 2, std::max(e.ratchets, 2) });
        }

    // A bar's hits need not be in step order, so the lists are sorted once all bars are in.
    for (const auto t : percussionTracksForCategory(category))
        sortByStep(out[(size_t) t]);
}
} // namespace

void applyPercussionLayer(BeatTracks& out, GeneratorWorkspace& workspace, const GenerationSettings& settings,
                          std::mt19937& rng)
{
    jassert(workspace.library != nullptr);
    const auto tension = (size_t) std::clamp(settings.tensionOrdinal, 0, 2);

    for (int c = 0; c < kNumPercussionCategories; ++c)
    {
        if (! isCategorySelected(settings, c))
            continue;

        // The source must be chosen before the tracks are cleared, since the choice depends on
        // whether they hold anything.
        auto source = choosePercussionSource(workspace, settings, out, c, rng);
        if (source.action == PercussionSource::keep)
            continue;

        for (const auto t : percussionTracksForCategory(c))
            out[(size_t) t].clear();

        if (source.action == PercussionSource::clear)
            continue;

        varyPercussion(source.material, settings, rng);
        auto bars = tilePercussion(source.material);

        auto fills = fillsFor(*workspace.library, settings, c);
        // Bars count from 0, so 7 is the eighth bar and 3 the fourth. Both calls share the list,
        // and each shuffles it anew.
        if (drawChance(rng, lastBarFillChance))
            insertPercussionFill(bars, fills, rng, 7);
        if (drawChance(rng, barFourFillShare * kBarFourVariationChance[tension]))
            insertPercussionFill(bars, fills, rng, 3);

        writeBars(out, bars, c);
    }
}
} // namespace quillon
