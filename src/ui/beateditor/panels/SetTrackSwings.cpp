/*
 * Stores per-track flags inside one named undo transaction. Checks come first, then the flags node
 * is created if it is absent, then the listed tracks are written, so a created node and its flags
 * undo together.
 */
#include "ui/beateditor/panels/SetTrackSwings.h"

#include <algorithm>

#include "model/Keys.h"
#include "model/PadContentKeys.h"
#include "model/ProjectStateService.h"

namespace quillon
{
void setTrackSwings(ProjectStateService& projectState, const std::vector<int>& tracks, bool on)
{
    auto& undoManager = projectState.undoManager;
    // JUCE opens the transaction only at the first recorded change, so the early returns below add
    // no step.
    undoManager.beginNewTransaction(on ? "Swing on" : "Swing off");

    auto project = projectState.getProjectState();
    if (! project.isValid())
        return;

    const bool anyTrack =
        std::any_of(tracks.begin(), tracks.end(), [](int t) { return ProjectStateService::isTrack(t); });
    auto swings = project.getChildWithName(keys::TrackSwings);
    if (! swings.isValid())
    {
        // Without the node every track already swings: turning tracks on changes nothing.
        if (on || ! anyTrack)
            return;
        // For { 3 } turned off on a project without flags, this stores true for all, then the last
        // loop sets track 3 to false.
        swings = juce::ValueTree(keys::TrackSwings);
        project.appendChild(swings, &undoManager);
        for (int t = 0; t < kNumTracks; ++t)
            swings.setProperty(trackSwingKey(t), true, &undoManager);
    }

    for (const int t : tracks)
        if (ProjectStateService::isTrack(t))
            swings.setProperty(trackSwingKey(t), on, &undoManager);
}
} // namespace quillon
