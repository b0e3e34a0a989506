#pragma once

#include <array>
#include <random>
#include <vector>

#include "generator/BeatLibrary.h"
#include "generator/Phrase.h"
#include "generator/VariationSettings.h"

namespace quillon
{
// The working state of one variation attempt: the source beat laid out as library bars per group,
// a pattern record per group built from the source, and which bars have been changed so far.
struct VariationContext
{
    VariationContext(const BeatLibrary& beatLibrary, const VariationSettings& variationSettings, std::mt19937& engine)
        : library(beatLibrary), settings(variationSettings), rng(engine)
    {
    }

    const BeatLibrary& library;
    const VariationSettings& settings;
    std::mt19937& rng;

    Phrase phrase;
    std::array<PatternRecord, kNumInstrumentGroups> records;
    std::array<std::array<bool, kNumBars>, kNumInstrumentGroups> changed {};
};

// Up to count of the candidate groups (ascending), drawn one after another by their group weights
// without repeats; the toms group only when allowToms is set. The result is in draw order.
std::vector<int> pickVariationGroups(const std::vector<int>& candidateGroups, std::mt19937& rng, int count,
                                     bool allowToms);

// Replaces bar b of group g with one of the changes that fit it (keeping the held tracks), and
// marks it changed. A lateOnly search that finds nothing is tried once more without lateOnly.
// Returns whether the bar changed.
bool varyGroupBar(VariationContext& context, int group, int bar, int level, int maxChanges, bool lateOnly);
} // namespace quillon
