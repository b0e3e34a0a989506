#pragma once

#include <vector>

#include "model/BeatEvents.h"

namespace quillon
{
// Rules that judge whole generated tracks, shared by the generation core and the beat variation,
// and the small list helpers the generation stages use on step-sorted event lists.

// Five kicks on consecutive steps, or open hats on a quarter step or on adjacent steps, make a
// track unusable; every other track is acceptable, and so is an empty list.
bool isTrackAcceptable(int track, const BeatEventList& events);

// True when a hit on the last step of the phrase may be added to the track without breaking the
// track rules (for HAT also not under an open hat on that step).
bool canAddLastStepHit(const BeatTracks& tracks, int track);

// The step of every event, in list order.
std::vector<int> stepsOf(const BeatEventList& events);

// The step rules of isTrackAcceptable on a list of steps, in list order.
bool hasKickRunOfFive(const std::vector<int>& steps) noexcept;
bool areStepsAcceptable(int track, const std::vector<int>& steps) noexcept;

// Helpers on event lists.
inline bool isQuarterStep(int step) noexcept { return step % 4 == 0; }
bool hasHitOn(const BeatEventList& events, int step) noexcept;
int highestVelocity(const BeatEventList& events) noexcept; // 0 for an empty list
void sortByStep(BeatEventList& events);
BeatEventV3 plainHit(int step, int velocity) noexcept;
} // namespace quillon
