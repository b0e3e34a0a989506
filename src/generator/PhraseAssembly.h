#pragma once

#include <array>
#include <random>

#include "generator/GeneratorWorkspace.h"
#include "generator/Phrase.h"
#include "model/BeatEvents.h"

namespace quillon
{
// Chance of varying one, two or three more places of the phrase, by tension Low, Mid, High.
inline constexpr std::array<double, 3> kPhraseVariationChance { 0.0, 0.15, 0.4 };

// Chance of varying bar four, by tension Low, Mid, High.
inline constexpr std::array<double, 3> kBarFourVariationChance { 0.25, 0.6, 0.85 };

// Lays the picked record of each group out over eight bars, varies the phrase ending and, by
// tension, a few more bars, and flattens it into twelve step-sorted event lists (all replaced).
// A crash opens the phrase when the cymbal group is picked.
void assemblePhrase(BeatTracks& out, const GeneratorWorkspace& workspace, const PhraseSettings& settings,
                    std::mt19937& rng);

// The eight bars of each picked group, as the records give them before any variation: a
// one-bar record repeats, longer records alternate their first two bars.
Phrase layOutPhrase(const BeatLibrary& library, const PhraseSettings& settings);

// The phrase as twelve event lists, in phrase order (not yet sorted); open hats are left out
// unless the settings allow them.
BeatTracks flattenPhrase(const Phrase& phrase, const PhraseSettings& settings);
} // namespace quillon
