#pragma once

#include <array>
#include <random>
#include <vector>

#include "generator/BeatLibrary.h"

namespace quillon
{
// One change that fits one bar, with the bar it makes and its weight in the draw.
struct BarVariationCandidate
{
    BarVariation variation;
    LibraryBar result;
    double weight = 1.0;
};

// How likely each instrument group is to be the one varied: drums most, toms and cymbals least.
inline constexpr std::array<double, kNumInstrumentGroups> kGroupVariationWeights { 4.0, 3.0, 1.5, 1.5 };

// Applies the change to current for the given group of the record. Returns false when the change
// does not fit: too many changes, an anchor or a missing hit to remove, a hit to add outside the
// group or on an occupied position, or a result that breaks the bar rules while current kept them.
// out is written either way and means nothing when false is returned.
bool applyBarVariation(const BarVariation& variation, const LibraryBar& current, const PatternRecord& record, int group,
                       int maxChanges, LibraryBar& out);

// True when the held tracks (twelve flags) have their hits on the same positions in both bars.
bool keepsHeldTracks(const LibraryBar& changed, const LibraryBar& current, const bool* held);

// The changes that fit current: the library's variations for the record's genre and group, or,
// only when none of them fits, the built-in rules. held may be null (nothing held).
std::vector<BarVariationCandidate> collectBarVariations(const BeatLibrary& library, const PatternRecord& record,
                                                        int group, const LibraryBar& current, int level, int maxChanges,
                                                        bool lateOnly, const bool* held, bool allowOpenHat);

// A weighted choice among the candidates (not empty); returns its index.
std::size_t pickBarVariation(const std::vector<BarVariationCandidate>& candidates, std::mt19937& rng);
} // namespace quillon
