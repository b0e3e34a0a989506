#pragma once

#include <vector>

#include "model/BeatEvents.h"

namespace quillon
{
// Fills the requested steps that have no hit yet, each as loud as its neighbours make it sound
// natural: offbeats a third quieter than a neighbouring downbeat, never louder than the track's
// loudest hit. An empty list gets a plain downbeat/offbeat alternation. Sorts the list.
void addInterpolatedHits(BeatEventList& events, const std::vector<int>& steps);

// Four hits from firstStep on, all ratcheted ratchetCount times.
void addRoll(BeatEventList& events, int firstStep, int ratchetCount);
} // namespace quillon
