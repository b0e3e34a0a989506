#pragma once

#include <string>
#include <vector>

#include "generator/BeatLibraryRecords.h"

namespace quillon
{
// The text that identifies a difference between two bars: "+track.step.ratchets" per added
// event, then "-track.step" per removed position. Velocity and offset are left out on purpose,
// so differences that only play louder or later count as the same variation.
std::string barVariationKey(const std::vector<LibraryEvent>& added, const std::vector<StepPosition>& removed);

// True when every added and removed position lies on step 8 or later: a change of the bar's end only.
bool isLateOnlyChange(const std::vector<LibraryEvent>& added, const std::vector<StepPosition>& removed);

// Compares every later bar of each multi-bar pattern with its first bar (CRASH ignored) and
// gathers the differences per genre and group, in order of first appearance, counting repeats.
BarVariationLists deriveBarVariations(const std::vector<PatternRecord>& patterns);
} // namespace quillon
