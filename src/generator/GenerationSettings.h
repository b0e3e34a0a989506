#pragma once

#include <array>

#include "model/GeneratorVocabulary.h"
#include "model/Sizes.h"

namespace quillon
{
// What one generation asks of the pattern core. The generation run starts from these values and
// sets the fields its genre calls for; the core only reads the record.
struct GenerationSettings
{
    std::array<int, kNumInstrumentGroups> groupGenre {}; // library genre 0..5 per group
    std::array<int, kNumInstrumentGroups> groupDense {}; // 0/1 per group
    std::array<int, kNumInstrumentGroups> groupTension {}; // 0/1 per group
    std::array<bool, kNumTracks> trackSelected {};
    int tensionOrdinal = 0; // Low 0, Mid 1, High 2
    int hatInterval = 0; // step distance of generated hats; 0 = none
    bool allowOpenHat = true;
    double hatEndRollChance = 0.0;
    double hatMidRollChance = 0.0;
    bool accentedHats = false;
    double hatBarEndRatchetChance = 0.0;
    int technoHatRow = -1; // -1 = none
    int breakbeatClass = -1; // -1 = none
    bool avoidFourOnTheFloor = false;
    int maxSnareRun = 0; // 0 = no limit
    bool dropBeatThreeKicks = false;
    bool percussionLayer = false;
    int percussionGenre = 0;
    int percussionLevel = 0;
    std::array<double, kNumPercussionCategories> percussionLoopChance {}; // RIM, toms, CABASA
    std::array<double, kNumPercussionCategories> percussionBorrowChance {}; // RIM, toms, CABASA
    int percussionBorrowGenre = -1; // -1 = none
    bool keepPercussion = false;
};
} // namespace quillon
