/*
 * Varies the beat stored on one pad and writes the result back as a single undoable edit, once the
 * varied tracks have proved different from the stored ones.
 */
#include "generator/PadVariation.h"

#include "generator/BeatVariation.h"
#include "model/PadEdits.h"
#include "model/ProjectStateService.h"

namespace quillon
{
bool varyPad(ProjectStateService& project, const GeneratorWorkspace& workspace, int pad, VariationSettings settings,
             std::mt19937& rng)
{
    if (! ProjectStateService::isPad(pad) || project.isRenderedBeat(pad) || ! padedits::padHasEvents(project, pad))
        return false;

    // settings is this call's own copy, so the further holds do not reach the caller.
    holdTracksOtherThan(settings, project.getSelectedTracks());

    const auto& slot = project.getBeatSlot(pad);
    const auto result = varyBeat(workspace, slot.tracks, settings, rng);
    // Leaving before the selection is cleared and a transaction begun keeps an unchanged result
    // from disturbing either.
    if (result == slot.tracks)
        return false;

    project.notifyClearSelection();
    const auto tracks = project.getSelectedTracks();
    project.undoManager.beginNewTransaction(kPadVaryUndoName);
    // The whole of each listed track is replaced: no step selection narrows the write.
    project.setBeatTracks(pad, padedits::padBeatCount(project, pad), tracks, LegacyBeatTracks {}, result,
                          StepSelection {});
    return true;
}
} // namespace quillon
