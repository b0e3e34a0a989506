#pragma once

namespace quillon
{
class ProjectStateService;

// Writes parameter `param` of preset `preset` of `effect` into the project's FX rack, snapped as the
// rack reader snaps it; the preset's other values are kept (its factory values when it was never
// stored). With beginTransaction the change opens the undo step "Edit FX preset", otherwise it joins
// the open one. An effect, preset or parameter without a place in the table changes nothing.
void setFXPresetParam(ProjectStateService& project, int effect, int preset, int param, bool beginTransaction,
                      float value);
} // namespace quillon
