#pragma once

#include <random>

#include "generator/GeneratorWorkspace.h"
#include "generator/VariationSettings.h"
#include "model/BeatEvents.h"

namespace quillon
{
// A new version of an existing beat that stays close to it: a few bars of a few instrument groups
// inside the settings' bar range take bar variations of the library (or its built-in rules), held
// tracks, CRASH and every bar outside the range keep their events, and the genre and plausibility
// repairs bring back what went too far. Every draw comes from rng, in a fixed order.
//
// Runs the variation up to four times until the result differs from the source; the last result
// is returned even when it equals the source (nothing could be varied).
BeatTracks varyBeat(const GeneratorWorkspace& workspace, const BeatTracks& source, const VariationSettings& settings,
                    std::mt19937& rng);

// One variation attempt.
BeatTracks generateVariation(const GeneratorWorkspace& workspace, const BeatTracks& source,
                             const VariationSettings& settings, std::mt19937& rng);
} // namespace quillon
