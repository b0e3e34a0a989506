#pragma once

#include <random>
#include <vector>

#include "generator/BeatLibrary.h"
#include "generator/GenerationSettings.h"
#include "generator/GeneratorWorkspace.h"

namespace quillon
{
// How many records a group's choice should see before it is narrowed by the cost.
inline constexpr std::size_t kEnoughCandidates = 8;

// How many recent picks of a group are remembered to avoid repeating them.
inline constexpr std::size_t kPatternHistoryLength = 32;

// The records that fit a group's genre and levels. Except for toms, a short list is widened with
// the other tension, then the other density, then both; toms need enough records of their own.
std::vector<int> collectCandidates(const BeatLibrary& library, int genre, int dense, int tension, int group);

// Chooses among candidates (not empty) by a cost for missing tracks, a missing backbeat, four
// kicks on the floor and long snare runs, with recent picks and exclude costing a little more.
// Ties are drawn. The choice is remembered in the group's history.
int pickPattern(GeneratorWorkspace& workspace, const std::vector<int>& candidates, const GenerationSettings& settings,
                int group, int exclude, std::mt19937& rng);

// What speaks against a record for a group: +1 per selected track of the group it lacks (unless
// every track is selected; then +1 for a hat group without hats or a drum group without kick or
// backbeat), +8 for a drum record that puts four kicks on the floor or runs the snare too long.
int patternPenalty(const PatternRecord& record, const GenerationSettings& settings, int group);

// The longest run of hits on consecutive steps, in list order; a repeated step neither extends
// nor breaks a run.
int longestHitRun(const std::vector<int>& steps);

// The number of bars (steps 0..127) that hold exactly four hits on quarter steps.
int countFourOnTheFloorBars(const std::vector<int>& steps);
} // namespace quillon
