#pragma once

#include "generator/VariationSettings.h"
#include "model/BeatEvents.h"

namespace quillon
{
// The genre rules and plausibility checks that follow a variation, in their fixed order. Each
// brings back part of the source where the variation went too far: Techno's quarter kicks, a
// breakbeat's kicks and loud snares, regular hats and bar-end hat rolls, open hats where the
// genre allows no new ones, whole KICK or SNARE tracks that became four-on-the-floor or too long
// a roll, tracks that broke the track rules, and kicks under the snare on beat three.
// out is the varied beat, source the beat it was made from; both are step-sorted.
void repairVariation(BeatTracks& out, const BeatTracks& source, const VariationSettings& settings);
} // namespace quillon
