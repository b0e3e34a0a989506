#pragma once

#include <array>
#include <random>

#include "generator/GeneratorWorkspace.h"
#include "generator/PatternPass.h"
#include "model/BeatEvents.h"

namespace quillon
{
// How often a group whose tracks break the rules is picked again before its track is given up.
inline constexpr int kMaxRepicks = 5;

// One pattern record per group that has a selected track and candidates; -1 elsewhere.
std::array<int, kNumInstrumentGroups> choosePatterns(GeneratorWorkspace& workspace, const GenerationSettings& settings,
                                                     std::mt19937& rng);

// True when the track keeps the rules the picks are checked against: open hats and kicks must be
// acceptable, a kick must not put four on the floor where that is avoided, and a snare must not
// run longer than allowed. Tracks other than O HAT, KICK and SNARE always pass.
bool passesPickRules(int track, const BeatEventList& events, const GenerationSettings& settings);

// Checks O HAT, KICK and SNARE of an assembled phrase and picks their group again, reassembling
// the phrase, until the group's tracks pass or the tries run out; a track that still fails is
// kept when it is acceptable at all and cleared otherwise. Updates picks.
void repairPicks(BeatTracks& out, GeneratorWorkspace& workspace, const GenerationSettings& settings,
                 std::array<int, kNumInstrumentGroups>& picks, std::mt19937& rng);
} // namespace quillon
