#pragma once

#include <array>
#include <random>

#include "generator/GenerationSettings.h"

namespace quillon
{
// One 0/1 flag per instrument group for a stored level: High sets all, Low none, both without a
// draw; Mid tosses a coin per group but never leaves every generated group (one with a selected
// track in settings.trackSelected) on the same side.
std::array<int, kNumInstrumentGroups> pickGroupFlags(int storedLevel, const GenerationSettings& settings,
                                                     std::mt19937& rng);
} // namespace quillon
