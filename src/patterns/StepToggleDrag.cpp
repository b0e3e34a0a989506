/*
 * Turns a press, its moves and the release into step edits on one track. press stores the
 * position, commitDrawSteps edits the range between the last step and the new one, and commit
 * toggles the pressed step or, after a drag, only disarms. An anchorStep below 0 makes both later
 * calls return early.
 */
#include "patterns/StepToggleDrag.h"

#include <algorithm>

#include "model/LoopBarSteps.h"
#include "model/ProjectStateService.h"
#include "patterns/StepEdits.h"

namespace quillon
{
void StepToggleDrag::press(ProjectStateService& service, int pressedTrack, int step, bool commandHeld)
{
    state = &service;
    track = pressedTrack;
    anchorStep = lastStep = step;
    moved = false;
    acrossLoopBars = commandHeld;
}

void StepToggleDrag::commit()
{
    if (anchorStep < 0)
        return;
    if (! moved && state != nullptr && ProjectStateService::isTrack(track))
    {
        const int beat = state->getSelectedBeat();
        bool on = true;
        if (ProjectStateService::isPad(beat))
        {
            const auto& events = state->getBeatSlot(beat).tracks[(size_t) track];
            on = std::none_of(events.begin(), events.end(), [this](const auto& e) { return e.step == anchorStep; });
        }
        state->undoManager.beginNewTransaction("Toggle step");
        applyRange(anchorStep, anchorStep, on);
    }
    anchorStep = -1;
}

void StepToggleDrag::applyRange(int fromStep, int toStep, bool on)
{
    if (state == nullptr || ! ProjectStateService::isTrack(track))
        return;
    const int beat = state->getSelectedBeat();

    std::vector<int> steps;
    // The ends may come in either order and are cut to the valid steps, so -2..3 edits 0..3.
    for (int s = std::max(std::min(fromStep, toStep), 0); s <= std::min(std::max(fromStep, toStep), kNumSteps - 1); ++s)
        for (int position : stepAcrossLoopBars(*state, beat, s, acrossLoopBars))
            steps.push_back(position);
    // Different steps can yield the same position, and unique removes only neighbouring equals, so
    // the sort must come first.
    std::sort(steps.begin(), steps.end());
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    if (steps.empty())
        return;

    StepSelection selection;
    selection[track] = std::move(steps);
    state->applyStepEdit({}, selection, on ? stepedit::fill(1, 100) : stepedit::clear(), false, beat);
}

void commitDrawSteps(StepToggleDrag& drag, int step)
{
    if (drag.anchorStep < 0 || step == drag.lastStep || drag.state == nullptr)
        return;
    // Only the first move opens a transaction, so one undo takes back the whole drag.
    if (! drag.moved)
    {
        drag.moved = true;
        drag.state->undoManager.beginNewTransaction("Draw steps");
    }
    // Both ends are included: moving from 4 to 7 fills 4..7, and moving back to 4 clears 4..7,
    // step 7 too.
    drag.applyRange(std::min(drag.lastStep, step), std::max(drag.lastStep, step), drag.lastStep < step);
    drag.lastStep = step;
}
} // namespace quillon
