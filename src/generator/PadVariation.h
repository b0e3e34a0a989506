#pragma once

#include <random>

#include "generator/GeneratorWorkspace.h"
#include "generator/VariationSettings.h"

namespace quillon
{
class ProjectStateService;

inline constexpr const char* kPadVaryUndoName = "RandomiseBeat";

// The pad strip's Vary: varies the whole pad on the selected tracks (every track when none is
// selected) that are not held, with `settings` made for the pad, and writes the varied tracks as
// one undo step "RandomiseBeat". False, with nothing written, for an empty, rendered or unknown
// pad and when the variation comes out equal to the pad.
bool varyPad(ProjectStateService& project, const GeneratorWorkspace& workspace, int pad, VariationSettings settings,
             std::mt19937& rng);
} // namespace quillon
