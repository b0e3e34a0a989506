#pragma once

#include <random>

#include "generator/GenerationSettings.h"
#include "generator/GeneratorWorkspace.h"
#include "model/BeatEvents.h"

namespace quillon
{
// Turns one set of generation settings into the twelve step-sorted event lists of a beat: picks
// a library pattern per selected group, assembles the phrase, picks again where the kick, open
// hats or snare break the rules, and applies the genre stages (Techno kick, kick pickups, hats,
// breakbeat, percussion) and the endings. Groups without a selected track stay empty. Every draw
// comes from rng, so one seed and one workspace history give one beat. out is replaced.
void generatePattern(BeatTracks& out, GeneratorWorkspace& workspace, const GenerationSettings& settings,
                     std::mt19937& rng);
} // namespace quillon
