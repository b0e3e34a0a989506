#pragma once

#include "generator/GenerationSettings.h"
#include "model/BeatEvents.h"

namespace quillon
{
// The fixed clean-up of every generated beat, in this order: tracks the group genres do not play
// are emptied; CRASH keeps only steps 0 and 64 and always hits step 0; kicks lose their ratchets;
// hats under an open hat go; lone snare and clap ratchets go and ratcheted runs swell towards their
// last hit; every track is scaled so that its loudest hit is its default velocity.
void applyGenerationPostPass(BeatTracks& tracks, const GenerationSettings& settings);
} // namespace quillon
