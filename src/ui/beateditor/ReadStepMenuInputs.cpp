/*
 * Gathers into one struct what the step menu needs to know about the project, which is only read.
 * The track list is cleaned up first, because the held count, the used lock parameters and the
 * paste mapping are worked out from it. Fields that depend on a valid pad or a filled clipboard
 * keep their defaults without one.
 */
#include "ui/beateditor/ReadStepMenuInputs.h"

#include <algorithm>
#include <functional>

#include "engine/parameters/ParameterLockBases.h"
#include "model/Keys.h"
#include "model/LockSlotTable.h"
#include "model/ProjectStateService.h"
#include "patterns/LockBaseValues.h"
#include "patterns/StepClipboardEdits.h"

namespace quillon
{
StepMenuInputs readStepMenuInputs(const ProjectStateService& state, const Parameters& parameters, int firstStep,
                                  int endStep, std::shared_ptr<MotionList> motions, unsigned seed)
{
    StepMenuInputs inputs;
    inputs.tracks = state.getSelectedTracks();
    // Highest track first. The sort also brings duplicates together, as unique needs: 3, 5, 3
    // becomes 5, 3.
    std::sort(inputs.tracks.begin(), inputs.tracks.end(), std::greater<>());
    inputs.tracks.erase(std::unique(inputs.tracks.begin(), inputs.tracks.end()), inputs.tracks.end());

    inputs.rangeMarked = firstStep >= 0;
    inputs.rangeStart = inputs.rangeMarked ? firstStep : 0;
    inputs.rangeEnd = inputs.rangeMarked ? endStep : 128;

    const int pad = state.getSelectedBeat();
    inputs.editable = ! state.isRenderedBeat(pad);
    if (ProjectStateService::isPad(pad))
        for (const auto& events : state.getBeatSlot(pad).tracks)
            inputs.padHasEvents = inputs.padHasEvents || ! events.empty();

    const auto held = state.getHeldTracks();
    LockSlotTable slots {};
    state.readLockSlots(slots);
    for (int track : inputs.tracks)
    {
        const auto t = (size_t) std::clamp(track, 0, kNumTracks - 1);
        if (held[t])
            ++inputs.heldCount;
        // Marks the union over the selected tracks; slot values outside the parameter range are
        // skipped, as they would index past the table.
        for (int parameter : slots[t])
            if (parameter >= 0 && parameter < kNumLockParameters)
                inputs.usedLockParameters[(size_t) parameter] = true;
    }

    inputs.motions = std::move(motions);
    inputs.seed = seed;
    const auto bases = readLockBases(parameters);
    // The bases are captured by value, so baseOf can outlive this call and keeps answering with
    // the values read now.
    inputs.baseOf = [bases](int parameter) { return basesOfParameter(bases, parameter); };
    if (const auto* clipboard = state.stepClipboard.get())
    {
        inputs.clipboardTracks = clipboard->tracks;
        inputs.clipboardLength = clipboard->length;
    }
    inputs.pasteMappingEmpty = stepPasteMapping(state, inputs.tracks).empty();
    // The property counts bars, with a missing one read as 0; the cast binds before the
    // multiplication.
    if (ProjectStateService::isPad(pad))
        inputs.loopStartStep = (int) state.getBeat(pad).getProperty(keys::StartBeatKey, 0) * kStepsPerBar;
    return inputs;
}
} // namespace quillon
