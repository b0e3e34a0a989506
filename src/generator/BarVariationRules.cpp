/*
 * Keeps a fixed table of small bar changes and turns the rows that suit one bar into variations.
 * For each row of the requested group, the builder first gathers the hits that may go, then tests
 * the row's condition against them, and only then emits a variation. The result is the same
 * BarVariation type that is derived from library patterns, so both kinds can be applied by the
 * same code.
 */
#include "generator/BarVariationRules.h"

#include "generator/BarRules.h"
#include "generator/BarVariations.h"
#include "model/GeneratorVocabulary.h"

namespace quillon
{
// Row fields: group, added hits (track, step, ratchets, which default to 1), track to remove from,
// first and last step of the removal, condition. A row that both adds and removes under always
// still yields a variation when nothing can be removed: the open hat on 14 is then simply added.
const std::vector<BarVariationRule> kBarVariationRules {
    { drumsGroup, { { kickTrack, 14 } }, -1, 0, 0, BarRuleCondition::always },
    { drumsGroup, { { kickTrack, 15 } }, -1, 0, 0, BarRuleCondition::always },
    { drumsGroup, { { kickTrack, 13 }, { kickTrack, 15 } }, -1, 0, 0, BarRuleCondition::always },
    { drumsGroup, { { snareTrack, 15 } }, -1, 0, 0, BarRuleCondition::always },
    { drumsGroup, { { snareTrack, 14 }, { snareTrack, 15 } }, -1, 0, 0, BarRuleCondition::always },
    { drumsGroup, { { rimTrack, 15 } }, -1, 0, 0, BarRuleCondition::always },
    { drumsGroup, { { clapTrack, 15 } }, -1, 0, 0, BarRuleCondition::always },
    { drumsGroup, {}, kickTrack, 9, 15, BarRuleCondition::removableNotEmpty },
    { drumsGroup,
      { { snareTrack, 12 }, { snareTrack, 13 }, { snareTrack, 14, 2 }, { snareTrack, 15, 2 } },
      snareTrack,
      12,
      15,
      BarRuleCondition::strongWithSnare },

    { hatsGroup, { { openHatTrack, 14 } }, hatTrack, 14, 14, BarRuleCondition::always },
    { hatsGroup, { { openHatTrack, 10 } }, hatTrack, 10, 10, BarRuleCondition::always },
    { hatsGroup, { { hatTrack, 15, 2 } }, hatTrack, 15, 15, BarRuleCondition::always },
    { hatsGroup, {}, hatTrack, 12, 15, BarRuleCondition::strongRemovableNotEmpty },

    { tomsGroup,
      { { highTomTrack, 12 }, { midTomTrack, 14 }, { lowTomTrack, 15 } },
      -1,
      0,
      0,
      BarRuleCondition::strong },
    { tomsGroup,
      { { highTomTrack, 12 }, { highTomTrack, 13 }, { midTomTrack, 14 }, { lowTomTrack, 15 } },
      -1,
      0,
      0,
      BarRuleCondition::strong },
    { tomsGroup,
      { { midTomTrack, 13 }, { lowTomTrack, 14 }, { lowTomTrack, 15 } },
      -1,
      0,
      0,
      BarRuleCondition::strong },

    { cymbalsGroup, {}, rideTrack, 12, 15, BarRuleCondition::removableNotEmpty },
    { cymbalsGroup, {}, cabasaTrack, 12, 15, BarRuleCondition::removableNotEmpty },
    { cymbalsGroup, { { cabasaTrack, 14 } }, -1, 0, 0, BarRuleCondition::always },
    { cymbalsGroup, { { rideTrack, 14 } }, -1, 0, 0, BarRuleCondition::always },
};

namespace
{
// Needs the removable hits worked out beforehand, since two conditions depend on them. The snare
// test looks at the record's tracks rather than the current bar, so a snare in another bar of the
// record is enough.
bool holds(BarRuleCondition condition, const std::vector<StepPosition>& removed, const PatternRecord& record, int level)
{
    const bool strong = level >= 2;

    switch (condition)
    {
        case BarRuleCondition::always: return true;
        case BarRuleCondition::removableNotEmpty: return ! removed.empty();
        case BarRuleCondition::strongWithSnare: return strong && record.tracks.count(snareTrack) > 0;
        case BarRuleCondition::strongRemovableNotEmpty: return strong && ! removed.empty();
        case BarRuleCondition::strong: return strong;
    }
    // Reached only by a value outside the enum, which then drops the rule.
    return false;
}
} // namespace

std::vector<BarVariation> buildBarVariationRules(int group, const LibraryBar& current, const PatternRecord& record,
                                                 int level)
{
    constexpr int ruleVelocity = 100;
    std::vector<BarVariation> variations;

    for (const auto& rule : kBarVariationRules)
    {
        if (rule.group != group)
            continue;

        // The track -1 must not be looked up, so such rows get an empty list and can only add
        // hits.
        auto removed = rule.removedTrack >= 0
                           ? removableHits(current, rule.removedTrack, rule.removedFirstStep, rule.removedLastStep)
                           : std::vector<StepPosition> {};

        // Rows that add nothing all carry a condition that demands removable hits, so a variation
        // without changes is never emitted here.
        if (! holds(rule.condition, removed, record, level))
            continue;

        BarVariation variation;
        for (const auto& hit : rule.added)
            variation.added.push_back({ hit.track, hit.step, 0, ruleVelocity, hit.ratchets });

        variation.removed = std::move(removed);
        // Reads the moved-to list in the variation, because the local one has been emptied by the
        // move. The added steps in the table start at 10, so they pass the limit of 8.
        variation.lateOnly = isLateOnlyChange(variation.added, variation.removed);
        variation.count = 1;
        variations.push_back(std::move(variation));
    }

    return variations;
}
} // namespace quillon
