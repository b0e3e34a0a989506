/*
 * Reads and writes single steps of the selected pad. toggleStep changes a copy of the track's
 * events, then stores it both in the decoded beat slot and, packed, in the track's node, where the
 * undo manager records it. applyStepAcrossLoopBars leaves out the given step and sends its
 * counterparts in the other bars through applyStepEdit.
 */
#include "patterns/StepToggles.h"

#include <algorithm>

#include "model/EventPacking.h"
#include "model/LoopBarSteps.h"
#include "model/ProjectStateService.h"
#include "patterns/StepEdits.h"

namespace quillon
{
bool toggleStep(ProjectStateService& service, int track, int step, bool on, bool beginTransaction)
{
    const int beat = service.getSelectedBeat();
    if (! ProjectStateService::isPad(beat) || ! ProjectStateService::isTrack(track) || step < 0 || step >= kNumSteps
        || service.isRenderedBeat(beat))
        return false;

    auto node = service.getBeatTrack(beat, track);
    if (! node.isValid())
        return false;

    // This is a copy, so the slot keeps its old events until the edit is complete.
    auto events = service.getBeatSlot(beat).tracks[(size_t) track];
    const auto onStep = [step](const BeatEventV3& e) { return e.step == step; };
    const bool wasOn = std::any_of(events.begin(), events.end(), onStep);
    // Returning before beginNewTransaction keeps a call that changes nothing from splitting the
    // caller's open transaction.
    if (wasOn == on)
        return false;

    if (on)
    {
        BeatEventV3 event;
        event.step = step;
        events.push_back(event);
        // The new event was appended, so the list needs sorting by step again; a stable sort keeps
        // events that share a step in their order.
        std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.step < b.step; });
    }
    else
        events.erase(std::remove_if(events.begin(), events.end(), onStep), events.end());

    if (beginTransaction)
        service.undoManager.beginNewTransaction("Set step active");
    service.getBeatSlot(beat).tracks[(size_t) track] = events;
    // The slot already holds these events. Listeners run inside setProperty, so the flag is raised
    // around that call alone and must come down right after it.
    service.skipTrackDecode = true;
    node.setProperty(keys::TrackEventsV3, packEventsV3(events), &service.undoManager);
    service.skipTrackDecode = false;
    return true;
}

bool isStepOn(const ProjectStateService& service, int track, int step)
{
    const int beat = service.getSelectedBeat();
    if (! ProjectStateService::isPad(beat) || ! ProjectStateService::isTrack(track))
        return false;
    const auto& events = service.getBeatSlot(beat).tracks[(size_t) track];
    return std::any_of(events.begin(), events.end(), [step](const BeatEventV3& e) { return e.step == step; });
}

void applyStepAcrossLoopBars(ProjectStateService& service, int track, int step, bool on)
{
    if (! ProjectStateService::isTrack(track))
        return;
    const int beat = service.getSelectedBeat();
    const auto positions = stepAcrossLoopBars(service, beat, step, true);
    if (positions.size() < 2)
        return;

    StepSelection selection;
    // The first position is the given step itself and is skipped: 20, 4, 36 leaves 4 and 36.
    selection[track].assign(positions.begin() + 1, positions.end());
    std::sort(selection[track].begin(), selection[track].end());
    service.applyStepEdit({}, selection, on ? stepedit::fill(1, 100) : stepedit::clear(), false, beat);
}
} // namespace quillon
