#pragma once

#include <vector>

#include "generator/BeatLibraryRecords.h"

namespace quillon
{
// When a rule of the fallback table applies to a bar.
enum class BarRuleCondition
{
    always,
    removableNotEmpty, // the rule's removable hits are not empty
    strongWithSnare, // level >= 2 and the record plays SNARE
    strongRemovableNotEmpty, // level >= 2 and the removable hits are not empty
    strong // level >= 2
};

struct BarRuleHit
{
    int track = 0;
    int step = 0;
    int ratchets = 1;
};

// One fallback change: fixed hits to add, and the non-anchor hits of one track in a step range to remove.
struct BarVariationRule
{
    int group = 0;
    std::vector<BarRuleHit> added;
    int removedTrack = -1; // -1: removes nothing
    int removedFirstStep = 0;
    int removedLastStep = 0;
    BarRuleCondition condition = BarRuleCondition::always;
};

// Small, safe changes by instrument group, used when none of the library's own bar variations
// fits a bar. In group order, then rule order.
extern const std::vector<BarVariationRule> kBarVariationRules;

// The rules of one group that hold for this bar, record and level, in table order, as variations
// (velocity 100, offset 0, levels 0, count 1). Only level >= 2 matters; 3 acts as 2.
std::vector<BarVariation> buildBarVariationRules(int group, const LibraryBar& current, const PatternRecord& record,
                                                 int level);
} // namespace quillon
