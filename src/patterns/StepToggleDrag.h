#pragma once

namespace quillon
{
class ProjectStateService;

// Press-and-drag step toggling of one track in the selected pad, as the lane views use it: a
// press arms it, dragging fills steps to the right and clears them to the left in one "Draw steps"
// transaction (commitDrawSteps), and a release without a drag toggles the pressed step ("Toggle
// step"). With acrossLoopBars every edit is repeated in the other bars of the loop range.
struct StepToggleDrag
{
    ProjectStateService* state = nullptr;
    int track = 0;
    int anchorStep = -1; // -1 while idle
    int lastStep = -1;
    bool moved = false;
    bool acrossLoopBars = false;

    void press(ProjectStateService& service, int pressedTrack, int step, bool commandHeld);

    // At the release: toggles the pressed step when the drag never moved, then disarms.
    void commit();

    // Fills (on) or clears the steps fromStep..toStep, joining the caller's transaction.
    void applyRange(int fromStep, int toStep, bool on);
};

// One move of an armed drag to `step`: the steps from the last position to it are filled when
// the pointer moved right and cleared when it moved left.
void commitDrawSteps(StepToggleDrag& drag, int step);
} // namespace quillon
