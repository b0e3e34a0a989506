#include "ui/beateditor/ReadStepMenuInputs.h"

#include <algorithm>
#include <functional>

#include "model/Keys.h"
#include "model/LockSlotTable.h"
#include "model/ProjectStateService.h"
#include "patterns/LockBaseValues.h"

namespace quillon
{
StepMenuInputs readStepMenuInputs(const ProjectStateService& state, const Parameters& parameters, int firstStep,
                                  int endStep, std::shared_ptr<MotionList> motions, unsigned seed)
{
    StepMenuInputs inputs;
    inputs.tracks = state.getSelectedTracks();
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
        for (int parameter : slots[t])
            if (parameter >= 0 && parameter < kNumLockParameters)
                inputs.usedLockParameters[(size_t) parameter] = true;
    }

    inputs.motions = std::move(motions);
    inputs.seed = seed;
    const auto bases = readLockBases(parameters);
    inputs.baseOf = [bases](int parameter) {
        locks::TrackBases trackBases {};
        for (size_t t = 0; t < trackBases.size(); ++t)
            trackBases[t] = bases[t][(size_t) std::clamp(parameter, 0, kNumLockParameters - 1)];
        return trackBases;
    };
    // The step clipboard and its paste mapping come with the clipboard itself; until then there is
    // nothing to paste.
    return inputs;
}
} // namespace quillon
