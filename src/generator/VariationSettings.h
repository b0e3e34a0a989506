#pragma once

#include <array>
#include <random>
#include <vector>

#include "model/GeneratorVocabulary.h"
#include "model/Sizes.h"

namespace quillon
{
class ProjectStateService;

// How one variation of an existing beat is made: the genre rules it keeps to, its strength, the
// bars it may change and the tracks it must leave alone.
struct VariationSettings
{
    std::array<int, kNumInstrumentGroups> groupGenre {}; // library genre 0..5 per group
    int amount = 0; // strength; 0..3 in use
    int loopStartBar = 0; // first bar of the range to vary
    int loopBars = kNumBars;
    std::array<bool, kNumTracks> heldTracks {}; // these tracks never change
    int hatInterval = 0; // step distance of the genre's regular hats; 0 = none
    bool allowOpenHat = true;
    bool avoidFourOnTheFloor = false;
    int maxSnareRun = 0; // 0 = no limit
    bool dropBeatThreeKicks = false;
    bool keepBreakbeat = false; // the source's kicks and loud snares survive
};

// The settings for varying pad `beat` at the given amount: genre rules from the selected prompt's
// genre and density, the pad's loop range and the held tracks. A Random or Mixed genre draws one
// genre per group from rng (four draws); nothing else is drawn.
VariationSettings makeVariationSettings(const ProjectStateService& project, int beat, int amount, std::mt19937& rng);

// Holds every track that is not in `varied` as well, so a variation touches only those.
void holdTracksOtherThan(VariationSettings& settings, const std::vector<int>& varied);
} // namespace quillon
