#pragma once

#include <random>

#include "generator/GenerationSettings.h"
#include "generator/GeneratorWorkspace.h"
#include "model/BeatEvents.h"

namespace quillon
{
// Gives RIM, the toms and CABASA their own two-bar percussion: for each category with a selected
// track, a library loop or the percussion of a borrowed pattern, varied, laid over the eight bars
// and ended with fills in bars four and eight. A RIM never lands on a SNARE hit.
void applyPercussionLayer(BeatTracks& out, GeneratorWorkspace& workspace, const GenerationSettings& settings,
                          std::mt19937& rng);
} // namespace quillon
