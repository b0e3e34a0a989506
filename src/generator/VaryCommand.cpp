/*
 * Varies the selected pad on a copy and commits just the part that was asked for. The step range
 * is clamped, widened to whole bars for the settings, and the tracks outside the choice are held
 * before varyBeat runs. Its result is then cut back to the exact steps and handed to the project
 * as a single step edit.
 */
#include "generator/VaryCommand.h"

#include <vector>

#include "generator/BeatVariation.h"
#include "generator/VariationSettings.h"
#include "model/ProjectStateService.h"
#include "patterns/StepEdits.h"

namespace quillon
{
namespace
{
// The tracks an editor command works on: the selected ones, or all twelve when none is selected.
std::vector<int> tracksToVary(const ProjectStateService& project)
{
    std::vector<int> tracks;
    for (int t = 0; t < kNumTracks; ++t)
        if (project.isTrackSelected(t))
            tracks.push_back(t);

    if (tracks.empty())
        for (int t = 0; t < kNumTracks; ++t)
            tracks.push_back(t);

    return tracks;
}
} // namespace

bool applyVary(ProjectStateService& project, const GeneratorWorkspace& workspace, int amount, std::mt19937& rng,
               int rangeStart, int rangeEnd)
{
    const auto pad = project.getSelectedBeat();
    if (! ProjectStateService::isPad(pad))
        return false;

    // A range from outside is kept inside the pad and at least one step long.
    const auto start = juce::jlimit(0, kNumSteps - 1, rangeStart);
    // start is at most kNumSteps - 1, so the lower limit start + 1 never passes the upper one; an
    // empty or reversed range becomes one step.
    const auto end = juce::jlimit(start + 1, kNumSteps, rangeEnd);

    auto settings = makeVariationSettings(project, pad, amount, rng);
    settings.loopStartBar = start / kStepsPerBar;
    // Rounded outward, so a partly covered bar counts: with 16 steps to a bar, steps 8 to 20 give
    // (20 + 15) / 16 - 0 = 2 bars.
    settings.loopBars = (end + kStepsPerBar - 1) / kStepsPerBar - start / kStepsPerBar;

    const auto tracks = tracksToVary(project);
    holdTracksOtherThan(settings, tracks);

    const auto source = project.getBeatSlot(pad).tracks;
    const auto result = varyBeat(workspace, source, settings, rng);
    if (result == source)
        return false;

    StepSelection selection;
    stepedit::Clipboard clipboard;
    for (const auto t : tracks)
    {
        auto& steps = selection[t];
        for (int s = start; s < end; ++s)
            steps.push_back(s);

        auto& pasted = clipboard[t];
        for (auto e : result[(size_t) t])
            if (e.step >= start && e.step < end)
            {
                // Clipboard steps count from the start of the range: with start 16, step 20 is
                // stored as 4.
                e.step -= start;
                pasted.push_back(e);
            }
    }

    return project.applyStepEdit(kVaryUndoName, selection, stepedit::paste(clipboard), true, pad);
}
} // namespace quillon
