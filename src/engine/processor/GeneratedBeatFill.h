#pragma once

#include <random>
#include <vector>

#include "generator/GenerationResult.h"
#include "model/EventEdit.h"

namespace quillon
{
// The fill pass of a generation on selected tracks: each listed track of work (not CRASH, not the
// hats or KICK and SNARE when the generator laid them down whole, not an empty one) gets at most one
// small change - a ratchet, an added hit beside a hit or a removed hit - in its first two bars
// (repeated every two bars up to the last) or in its last bar, unless eight tries find nothing the
// track rules accept. Downbeats, backbeats and the grid the generator guarded stay. Afterwards the
// kicks that land on a snare on step 8 of a bar go when the result asks for it.
void fillGeneratedTracks(BeatTracks& work, const std::vector<int>& tracks, const GenerationResult& flags,
                         std::mt19937& rng);

// Removes the kicks on step 8 of a bar that meet a snare hit.
void removeKicksUnderBeatThreeSnares(BeatEventList& kicks, const BeatEventList& snare);

// The KICK edit of the commit: of the generated kicks, those on step 8 of a bar that meet a snare hit
// are removed from the pad's KICK list; every other kick there stays.
stepedit::EventEdit makeKickSeparationEdit(const BeatEventList& generatedKicks, const BeatEventList& snare);
} // namespace quillon
