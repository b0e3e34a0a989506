#pragma once

#include "ui/beateditor/StepSelectionMenu.h"

class Parameters;

namespace quillon
{
class ProjectStateService;

// The STEP menu's inputs from the project at this moment: the selection, the marked range
// (firstStep < 0: none), the pad, its held tracks and lanes, and the host parameters as bases.
// The motion list and the seed come from the caller, who draws them once per opening.
StepMenuInputs readStepMenuInputs(const ProjectStateService& state, const Parameters& parameters, int firstStep,
                                  int endStep, std::shared_ptr<MotionList> motions, unsigned seed);
} // namespace quillon
