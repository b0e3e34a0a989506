#pragma once

#include "model/BeatEvents.h"

namespace quillon
{
// Velocity shaping of step-sorted event lists, applied to generated and varied beats.

// Runs of hits on consecutive steps get the run's loudest plain hit on even steps and about two
// thirds of it on odd ones, so fast hat runs swing instead of machine-gunning. Ratchets keep theirs.
void shapeRunVelocities(BeatEventList& events);

// Snare and clap runs that lead into a beat (last hit on step 4 of a half bar) swell towards it,
// and a lone hit squeezed between two neighbours on step 5 of a half bar is dropped.
void shapeSnareRolls(BeatEventList& events);
} // namespace quillon
