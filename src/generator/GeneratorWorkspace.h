#pragma once

#include <array>
#include <deque>

#include "model/GeneratorVocabulary.h"

namespace quillon
{
struct BeatLibrary;

// State that outlives one generation: the library and the recent picks, so that the next
// generation can avoid repeating what the last ones chose.
struct GeneratorWorkspace
{
    static constexpr int numHistories = kNumInstrumentGroups + kNumPercussionCategories;

    // Pattern picks of instrument group 0..3.
    static constexpr int patternHistory(int group) noexcept { return group; }

    // Percussion loop picks of category RIM, toms, CABASA.
    static constexpr int loopHistory(int category) noexcept { return kNumInstrumentGroups + category; }

    GeneratorWorkspace() = default;
    explicit GeneratorWorkspace(const BeatLibrary* beatLibrary) noexcept : library(beatLibrary) {}

    const BeatLibrary* library = nullptr;
    std::array<std::deque<int>, numHistories> histories;
};
} // namespace quillon
