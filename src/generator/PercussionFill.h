#pragma once

#include <random>
#include <vector>

#include "generator/BeatLibraryRecords.h"
#include "generator/Phrase.h"

namespace quillon
{
// Replaces the end of one bar with the first of the fills, in a freshly shuffled order, that
// changes where the bar's hits are: the bar keeps its hits before the fill's start step. When no
// fill changes it the bar stays as it was. The shuffle is left in fills.
void insertPercussionFill(GroupBars& bars, std::vector<const PercussionRecord*>& fills, std::mt19937& rng, int bar);
} // namespace quillon
