#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "model/BeatFXRows.h"

namespace quillon
{
class ProjectStateService;

// The step editing of one FX row by mouse, kept apart from the view: a gesture edits a copy of the
// pad's rows and only its release writes the project, once.
namespace fxsteps
{
// The positions one edited step stands for: the step itself, or its copies in every loop bar.
using StepCopies = std::function<std::vector<int>(int step)>;

// Digit a stored step gets for a value: 5 and above are no effect.
inline uint8_t storedDigit(int value) { return value >= 1 && value <= (int) kMaxFXStepValue ? (uint8_t) value : 0; }

// Writes `value` on every copy of `step` within 0..127. Returns whether a step changed.
bool setStep(FXRow& row, int step, int value, const StepCopies& copies);

// A drag from `fromStep` to `toStep`: every step walked, both ends included, gets `paintValue`
// when the pointer moved to later steps and the gesture does not erase; otherwise the walked steps
// are cleared. Returns whether a step changed.
bool walk(FXRow& row, int fromStep, int toStep, int paintValue, bool erases, const StepCopies& copies);

// The steps whose digit differs between the two rows, with their new digit, in step order.
std::vector<std::pair<int, uint8_t>> changedSteps(const FXRow& before, const FXRow& after);

// The release: puts the changes into the pad's stored row `row` read afresh and writes that row as
// the one undo step "Edit FX steps" when its stored text changes. A pad with rendered audio, a pad
// or row out of range, or no change writes nothing. Returns whether it wrote.
bool commit(ProjectStateService& service, int beat, int row, const std::vector<std::pair<int, uint8_t>>& changes);
} // namespace fxsteps
} // namespace quillon
