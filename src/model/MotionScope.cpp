/*
 * Turns one shown bar or a pad's stored loop bars into the step range of a motion, and rounds a
 * step count to a length it can be saved in.
 */
#include "model/MotionScope.h"

#include "model/LoopWindow.h"
#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
LoopWindow loopOf(const ProjectStateService& service, int beat)
{
    const auto node = service.getBeat(beat);
    // A pad without a node counts as looping over all its steps.
    if (! node.isValid())
        return { 0, kNumSteps };
    return LoopWindow::ofBars(node.getProperty(keys::StartBeatKey, 0), node.getProperty(keys::EndBeatKey, 0));
}
} // namespace

int loopStartStep(const ProjectStateService& service, int beat)
{
    return ProjectStateService::isPad(beat) ? loopOf(service, beat).startStep : 0;
}

MotionScope motionScope(const ProjectStateService& service, int beat, int bar, bool wholePattern)
{
    if (! wholePattern)
        return { bar * kStepsPerBar, kStepsPerBar };
    const auto window = loopOf(service, beat);
    return { window.startStep, window.length };
}

int motionSaveBars(int steps) noexcept
{
    if (steps < 32)
        return 1;
    const int bars = steps / kStepsPerBar;
    if (bars == 2)
        return 2;
    // Part bars are dropped before rounding up: 47 steps count as 2 bars, 48 as 3 and so 4, 80 as
    // 5 and so 8.
    return bars <= 4 ? 4 : 8;
}
} // namespace quillon
