#pragma once

#include <random>

#include "generator/GenerationRequest.h"
#include "generator/GenerationResult.h"
#include "generator/GenerationSettings.h"
#include "generator/GeneratorWorkspace.h"

namespace quillon
{
inline const juce::String kBeatLibraryMissingMessage { "The beat library is missing." };

// The settings of one request: Random resolved to one of its genres, the group genres (four draws
// for Mixed), the level ordinals and group flags, and the fields the resolved genre calls for. A
// Mixed request keeps every genre field at its start value. A genre outside 0..7 reads as 0.
GenerationSettings makeGenerationSettings(const GenerationRequest& request, std::mt19937& rng);

// One whole generation on the generator thread: settings, the pattern core, the post-pass and the
// result. A library without patterns gives only the missing-library message and no beat.
GenerationResult runGeneration(const GenerationRequest& request, GeneratorWorkspace& workspace, std::mt19937& rng);
} // namespace quillon
