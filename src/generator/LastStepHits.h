#pragma once

#include <random>

#include "generator/GenerationSettings.h"
#include "generator/PatternPass.h"
#include "model/BeatEvents.h"

namespace quillon
{
// Gives one or two of KICK, SNARE, CLAP and HAT a hit on the phrase's last step, or a ratchet on
// one of their last hits where a new hit would break the track rules. Marks the tracks it chose
// as touched.
void addLastStepHits(BeatTracks& out, PatternPass& pass, std::mt19937& rng);
} // namespace quillon
