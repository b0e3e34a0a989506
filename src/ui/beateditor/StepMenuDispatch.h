#pragma once

#include "ui/beateditor/StepSelectionMenu.h"

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;

// Does what the STEP menu's item `id` stands for, with the values captured when the menu opened;
// the pad, held flags, rendered state and clipboard are read as they are now. An id of 0 or less
// (dismissed) or one naming no item does nothing.
void performStepMenuChoice(QuillonAudioProcessor& processor, ProjectStateService& state,
                           const StepMenuCaptures& captures, int id);
} // namespace quillon
