#include "model/LoopBarSteps.h"

#include "model/LoopWindow.h"
#include "model/ProjectStateService.h"

namespace quillon
{
std::vector<int> stepAcrossLoopBars(const ProjectStateService& service, int beat, int step, bool allBars)
{
    std::vector<int> steps { step };
    if (! allBars)
        return steps;

    const auto node = service.getBeat(beat);
    if (! node.isValid())
        return steps;
    const auto window =
        LoopWindow::ofBars(node.getProperty(keys::StartBeatKey, 0), node.getProperty(keys::EndBeatKey, 0));
    const int first = window.startStep;
    const int end = first + window.length;
    if (step < first || step >= end)
        return steps;

    for (int s = first + (step - first) % kStepsPerBar; s < end; s += kStepsPerBar)
        // Stored bars come from files too: a range reaching past the pad gives no copies there.
        if (s != step && s >= 0 && s < kNumSteps)
            steps.push_back(s);
    return steps;
}
} // namespace quillon
