/*
 * Reshapes two bars of percussion in place, then spreads them over the phrase. The steps run in a
 * fixed order on the same list: a rotation, then thinning, then a pickup that looks at what the
 * first two left. Chances come from tables indexed by the clamped tension, and tiling draws
 * nothing.
 */
#include "generator/PercussionVariation.h"

#include <algorithm>

#include "patterns/RandomDraws.h"

namespace quillon
{
namespace
{
constexpr int materialSteps = 2 * kStepsPerBar;
constexpr int alwaysKeptVelocity = 120;
constexpr double thinningChance = 0.3;
constexpr int pickupVelocity = 60;

bool hasHitAt(const PercussionMaterial& material, int track, int step)
{
    return std::any_of(material.begin(), material.end(),
                       [&](const LibraryEvent& e) { return e.track == track && e.step == step; });
}

void thin(PercussionMaterial& material, std::mt19937& rng)
{
    // Hits of velocity 120 or more skip the draw altogether, so the number of random draws depends
    // on the material.
    PercussionMaterial kept;
    for (const auto& e : material)
        if (e.velocity >= alwaysKeptVelocity || ! drawChance(rng, thinningChance))
            kept.push_back(e);

    // A loop thinned to nothing would leave the category silent.
    if (! kept.empty())
        material = std::move(kept);
}

void addPickup(PercussionMaterial& material, std::mt19937& rng)
{
    PercussionMaterial candidates;

    // Only second-bar steps qualify, so a hit on step 15 offers 16 while one on 16 offers just 17.
    // A step between two hits is listed twice and is twice as likely to be drawn.
    for (const auto& e : material)
        for (const auto step : { e.step - 1, e.step + 1 })
            if (step >= kStepsPerBar && step < materialSteps && ! hasHitAt(material, e.track, step))
                candidates.push_back({ e.track, step, 0, pickupVelocity, 1 });

    if (! candidates.empty())
        material.push_back(candidates[drawIndex(rng, candidates.size())]);
}
} // namespace

void rotatePercussion(PercussionMaterial& material, int shift)
{
    // Step 28 shifted by 8 becomes 36 and wraps to 4. The list is not sorted again, so its order
    // may no longer follow the steps.
    for (auto& e : material)
        e.step = (e.step + shift) % materialSteps;
}

void varyPercussion(PercussionMaterial& material, const GenerationSettings& settings, std::mt19937& rng)
{
    const auto tension = (size_t) std::clamp(settings.tensionOrdinal, 0, 2);

    if (drawChance(rng, kLoopShiftChance[tension]))
        rotatePercussion(material, 4 * drawInt(rng, 1, 7));

    if (settings.percussionLevel == 0 && material.size() > 1)
        thin(material, rng);

    if (drawChance(rng, kLoopPickupChance[tension]))
        addPickup(material, rng);
}

GroupBars tilePercussion(const PercussionMaterial& material)
{
    GroupBars bars;

    for (int k = 0; k < kNumBars; ++k)
        for (const auto& e : material)
            if (e.step / kStepsPerBar == k % 2)
            {
                auto hit = e;
                hit.step = e.step % kStepsPerBar;
                bars[(size_t) k].push_back(hit);
            }

    return bars;
}
} // namespace quillon
