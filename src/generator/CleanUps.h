#pragma once

#include <random>

#include "generator/GenerationSettings.h"
#include "generator/PatternPass.h"
#include "model/BeatEvents.h"

namespace quillon
{
// Now and then cuts the last four or eight steps of a track that did not get a last-step hit, so
// the phrase breathes before it repeats. Kicks on the floor, written hats and breakbeats keep theirs.
void dropBarEndings(BeatTracks& out, const PatternPass& pass, std::mt19937& rng);

// The final tidying: hat run shaping, no rim under a snare with the percussion layer, no kick on
// a snare's beat three where asked, and open hats never ratcheted.
void cleanUpPattern(BeatTracks& out, const GenerationSettings& settings, const PatternPass& pass);
} // namespace quillon
