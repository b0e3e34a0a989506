#pragma once

#include <random>

#include "generator/GeneratorWorkspace.h"
#include "generator/Phrase.h"

namespace quillon
{
// Varies one bar of a freshly laid-out phrase across up to maxChanges instrument groups, drawn by
// their weights. A group may take the end bar of its own record (when allowLastBar is set), else
// one of the bar variations that fit. strength is the change limit per group and, from 5 up,
// opens the stronger rules and the toms (which otherwise only vary on the last bar).
// Returns the number of groups changed.
int varyPhraseBar(const GeneratorWorkspace& workspace, const PhraseSettings& settings, Phrase& phrase, int bar,
                  int maxChanges, int strength, bool lateOnly, bool allowLastBar, std::mt19937& rng);
} // namespace quillon
