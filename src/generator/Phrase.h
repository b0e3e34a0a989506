#pragma once

#include <array>

#include "generator/BeatLibraryRecords.h"
#include "generator/GenerationSettings.h"

namespace quillon
{
// Eight library bars per instrument group: a beat before it is flattened into event lists.
using GroupBars = std::array<LibraryBar, kNumBars>;
using Phrase = std::array<GroupBars, kNumInstrumentGroups>;

// The settings of one generation with the pattern record picked for each group (-1 = none).
struct PhraseSettings
{
    GenerationSettings settings;
    std::array<int, kNumInstrumentGroups> picks { -1, -1, -1, -1 };
};
} // namespace quillon
