#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <juce_core/juce_core.h>

namespace quillon
{
class ProjectStateService;

// (index into the clipboard's rows, FX row that receives it) pairs.
using FXPasteTargets = std::vector<std::pair<std::size_t, int>>;

// Which clipboard row goes to which selected row: one copied row fills every selected row; several
// onto one row go to it and the rows below it, up to row 3; otherwise first to first. Held rows
// are dropped; no clipboard gives nothing.
FXPasteTargets fxPasteTargets(const ProjectStateService& state, const std::vector<int>& selectedRows);

// Replaces the FX clipboard with the current pad's digits of the rows in [first, end).
void copyFXSteps(ProjectStateService& state, const std::vector<int>& rows, int first, int end);

// Pastes the FX clipboard at pasteStart (negative: where it was copied) into the selected rows of
// the current pad as one undo step "Paste FX". Nothing on a rendered pad.
void pasteFXSteps(ProjectStateService& state, const std::vector<int>& rows, int pasteStart);

// Zeroes [first, end) of the unheld selected rows of the current pad as one undo step "Clear FX".
void clearFXSteps(ProjectStateService& state, const std::vector<int>& rows, int first, int end);
} // namespace quillon
