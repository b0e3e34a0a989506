#pragma once

#include <array>
#include <random>

#include "generator/PercussionSources.h"
#include "generator/Phrase.h"

namespace quillon
{
// Chances by tension Low, Mid, High that a percussion loop is turned around by whole beats, and
// that it gets a pickup hit in its second bar.
inline constexpr std::array<double, 3> kLoopShiftChance { 0.15, 0.3, 0.45 };
inline constexpr std::array<double, 3> kLoopPickupChance { 0.0, 0.25, 0.5 };

// Each step moves on by shift and wraps around the two bars.
void rotatePercussion(PercussionMaterial& material, int shift);

// Varies the two bars of material, in order: a rotation by a whole number of beats, thinning of
// the quieter hits at the lowest level, and a soft pickup next to a hit of the second bar.
void varyPercussion(PercussionMaterial& material, const GenerationSettings& settings, std::mt19937& rng);

// The two bars laid over eight, first bar on the even bars and second on the odd ones.
GroupBars tilePercussion(const PercussionMaterial& material);
} // namespace quillon
