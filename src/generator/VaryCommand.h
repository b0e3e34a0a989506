#pragma once

#include <array>
#include <random>

#include "generator/GeneratorWorkspace.h"
#include "model/Sizes.h"

namespace quillon
{
class ProjectStateService;

// The strengths the Vary menus offer, in menu order.
struct VaryStrength
{
    const char* name;
    int amount;
};

inline constexpr std::array<VaryStrength, 3> kVaryStrengths { { { "Subtle", 1 }, { "Medium", 2 }, { "Strong", 3 } } };

inline constexpr const char* kVaryUndoName = "Vary";

// The beat editor's Vary: varies the selected pad at the given amount inside the step range
// [rangeStart, rangeEnd) (the whole pad by default), on the selected tracks (every track when none
// is selected) that are not held, and writes the varied steps of those tracks as one undo step
// named "Vary". Draws from rng (the processor's engine). Returns false, and commits nothing, when
// the variation comes out equal to the pad or the pad cannot be edited.
bool applyVary(ProjectStateService& project, const GeneratorWorkspace& workspace, int amount, std::mt19937& rng,
               int rangeStart = 0, int rangeEnd = kNumSteps);
} // namespace quillon
