/*
 * Turns a mouse gesture on one FX row into edits of an in-memory row and then a single project
 * write. walk runs setStep over the dragged steps, changedSteps reduces the rows before and after
 * to a list of differences, and commit merges that list into the pad's stored rows.
 */
#include "ui/lanes/FXStepGesture.h"

#include "model/ProjectStateService.h"

namespace quillon::fxsteps
{
bool setStep(FXRow& row, int step, int value, const StepCopies& copies)
{
    const auto digit = storedDigit(value);
    bool changed = false;
    // An empty copies function means the step stands for itself alone.
    for (int t : copies ? copies(step) : std::vector<int> { step })
        if (t >= 0 && t < kNumSteps && row[(size_t) t] != digit)
        {
            row[(size_t) t] = digit;
            changed = true;
        }
    return changed;
}

bool walk(FXRow& row, int fromStep, int toStep, int paintValue, bool erases, const StepCopies& copies)
{
    // Dragging from 4 to 6 paints 4, 5 and 6; dragging from 6 to 4, or staying on 4, clears.
    const int value = toStep > fromStep && ! erases ? paintValue : 0;
    const int direction = toStep >= fromStep ? 1 : -1;
    bool changed = false;
    for (int w = fromStep;; w += direction)
    {
        // setStep comes first, as || would skip it once a step had changed.
        changed = setStep(row, w, value, copies) || changed;
        if (w == toStep)
            break;
    }
    return changed;
}

std::vector<std::pair<int, uint8_t>> changedSteps(const FXRow& before, const FXRow& after)
{
    std::vector<std::pair<int, uint8_t>> changes;
    for (int s = 0; s < kNumSteps; ++s)
        if (before[(size_t) s] != after[(size_t) s])
            changes.emplace_back(s, after[(size_t) s]);
    return changes;
}

bool commit(ProjectStateService& service, int beat, int row, const std::vector<std::pair<int, uint8_t>>& changes)
{
    if (changes.empty() || row < 0 || row >= kNumFXRows || ! ProjectStateService::isPad(beat)
        || service.isRenderedBeat(beat))
        return false;

    BeatFXRows stored;
    service.readBeatFXLanes(stored, beat);
    // Only the listed steps are replaced, so other stored steps keep their digits.
    auto edited = stored;
    for (const auto& [step, digit] : changes)
        if (step >= 0 && step < kNumSteps)
            edited[(size_t) row][(size_t) step] = storedDigit(digit);
    if (encodeFXRow(edited, (unsigned) row) == encodeFXRow(stored, (unsigned) row))
        return false;
    service.writeBeatFXLanes(beat, stored, edited, "Edit FX steps", true);
    return true;
}
} // namespace quillon::fxsteps
