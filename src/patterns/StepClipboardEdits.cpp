/*
 * Copies, pastes and clears step ranges, treating events and parameter locks as one unit. Copying
 * rebases both to the start of the range and stores them in the project state; pasting pairs the
 * copied tracks with destinations and adds the new start back. Paste and clear open one undo
 * transaction, apply the event edit for a pad, then build a complete proposed lane of locks and
 * send just its differences from the previous lane.
 */
#include "patterns/StepClipboardEdits.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "patterns/StepSelections.h"
#include "model/LockBlockEdits.h"
#include "model/ProjectStateService.h"
#include "model/RestoreHeldLocks.h"
#include "patterns/StepEdits.h"

namespace quillon
{
namespace
{
// Takes the list by value, so the caller's order stays as it was. Duplicates are kept.
std::vector<int> descending(std::vector<int> tracks)
{
    std::sort(tracks.begin(), tracks.end(), std::greater<>());
    return tracks;
}

StepSelection selectionOf(const std::vector<int>& tracks, int first, int end)
{
    return makeStepSelection(first, end, tracks.data(), (int) tracks.size());
}

// Writes proposed over the pad's locks, held rows kept, joining the open transaction.
void commitLocks(ProjectStateService& state, int pad, const locks::Lane& previous, locks::Lane& proposed,
                 const juce::String& undoName)
{
    // Held rows must be put back before the diff; taken earlier, it would still carry changes to
    // them.
    restoreHeldLocks(proposed, state, previous, proposed);
    std::vector<LockChange> changes;
    diffLocks(changes, previous, proposed);
    state.applyLockChanges(pad, changes, undoName, false);
}
} // namespace

StepPastePairs stepPasteMapping(const ProjectStateService& state, std::vector<int> candidates)
{
    StepPastePairs pairs;
    const auto* clipboard = state.stepClipboard.get();
    if (clipboard == nullptr || clipboard->tracks.empty())
        return pairs;

    const auto copied = descending(clipboard->tracks);
    candidates = descending(std::move(candidates));
    // Copied tracks 5, 3, 2 onto the single candidate 1 give 5 to 1 and 3 to 0, and stop there
    // because the next destination would be -1. Onto candidates 7 and 2 they give 5 to 7 and 3 to
    // 2, and track 2 is left out.
    if (copied.size() == 1)
        for (int d : candidates)
            pairs.emplace_back(copied[0], d);
    else if (candidates.size() == 1)
        for (int i = 0; i < (int) copied.size() && candidates[0] - i >= 0; ++i)
            pairs.emplace_back(copied[(size_t) i], candidates[0] - i);
    else
        for (size_t i = 0; i < std::min(copied.size(), candidates.size()); ++i)
            pairs.emplace_back(copied[i], candidates[i]);

    const auto held = state.getHeldTracks();
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&held](const auto& pair) {
                                   // The track test guards the index into held. A destination that
                                   // is no track therefore stays in the pairs, and the lock loop
                                   // of pasteStepClipboard skips it.
                                   return ProjectStateService::isTrack(pair.second) && held[(size_t) pair.second];
                               }),
                pairs.end());
    return pairs;
}

void copyStepsToClipboard(ProjectStateService& state, const std::vector<int>& tracks, int rangeStart, int rangeEnd)
{
    state.notifyClearSelection();
    const int pad = state.getSelectedBeat();
    auto clipboard = std::make_unique<StepClipboard>();
    clipboard->tracks = tracks;
    clipboard->start = rangeStart;
    // A reversed range gets length 0 and matches no event, so nothing but empty tracks is stored.
    clipboard->length = std::max(0, rangeEnd - rangeStart);

    auto padLocks = std::make_unique<locks::HeapLane>();
    state.readBeatLocks(padLocks->cells, pad);
    for (int t : tracks)
    {
        auto& events = clipboard->events[t];
        if (ProjectStateService::isPad(pad) && ProjectStateService::isTrack(t))
            for (auto e : state.getBeatSlot(pad).tracks[(size_t) t])
                if (e.step >= rangeStart && e.step < rangeEnd)
                {
                    // The loop variable is a copy, so rebasing leaves the pad's own events alone.
                    // With a range starting at 16, an event on step 18 is stored as step 2.
                    e.step -= rangeStart;
                    events.push_back(e);
                }
        if (! ProjectStateService::isTrack(t))
            continue;
        for (int p = 0; p < kNumLockParameters; ++p)
            for (int k = 0; k < clipboard->length && k < kNumSteps; ++k)
            {
                const int step = rangeStart + k;
                // Cells are indexed from the start of the range, like the events. Steps outside
                // the grid store 0, the value clearStepRange writes to remove a lock.
                clipboard->locks[t][p][k] = step >= 0 && step < kNumSteps ? padLocks->cells[t][p][step] : 0;
            }
    }
    state.stepClipboard = std::move(clipboard);
}

bool pasteStepClipboard(ProjectStateService& state, const std::vector<int>& candidates, int start,
                        const std::vector<int>& pads, const juce::String& undoName)
{
    const auto pairs = stepPasteMapping(state, candidates);
    if (pairs.empty())
        return false;
    // Pairs exist only when there is a clipboard, so the early return above also guards this
    // dereference.
    const auto& clipboard = *state.stepClipboard;
    if (start < 0)
        start = clipboard.start;
    // With 128 steps, 16 copied steps pasted at 120 end at 128, and the last 8 are cut.
    const int end = std::min(start + clipboard.length, kNumSteps);

    stepedit::Clipboard pasted;
    std::vector<int> destinations;
    for (const auto& [source, destination] : pairs)
    {
        const auto found = clipboard.events.find(source);
        // A source without events still needs an empty list here: stepedit::paste leaves a track
        // without an entry untouched, while an empty entry clears the selected steps. If two pairs
        // share a destination, the later one wins, as it does for the locks below.
        pasted[destination] = found != clipboard.events.end() ? found->second : std::vector<BeatEventV3> {};
        if (std::find(destinations.begin(), destinations.end(), destination) == destinations.end())
            destinations.push_back(destination);
    }
    const auto selection = selectionOf(destinations, start, end);
    const auto edit = stepedit::paste(pasted);

    bool begun = false;
    auto previous = std::make_unique<locks::HeapLane>();
    auto proposed = std::make_unique<locks::HeapLane>();
    for (int pad : pads)
    {
        if (! ProjectStateService::isPad(pad) || state.isRenderedBeat(pad))
            continue;
        // The transaction opens at the first pad that can be written, so a paste that skips every
        // pad leaves no undo step and returns false.
        if (! begun)
        {
            state.notifyClearSelection();
            state.undoManager.beginNewTransaction(undoName);
            begun = true;
        }
        state.applyStepEdit(undoName, selection, edit, false, pad);

        state.readBeatLocks(previous->cells, pad);
        // Starting from a full copy makes all cells outside the paste compare equal, so they
        // produce no change.
        std::memcpy(proposed->cells, previous->cells, sizeof(locks::Lane));
        for (const auto& [source, destination] : pairs)
        {
            if (! ProjectStateService::isTrack(destination) || ! ProjectStateService::isTrack(source))
                continue;
            // Pasting at 20, step 23 reads clipboard cell 3. A negative start begins at step 0 and
            // skips the cells that fall before the grid.
            for (int p = 0; p < kNumLockParameters; ++p)
                for (int step = std::max(start, 0); step < end; ++step)
                    proposed->cells[destination][p][step] = clipboard.locks[source][p][step - start];
        }
        commitLocks(state, pad, previous->cells, proposed->cells, undoName);
    }
    return begun;
}

bool clearStepRange(ProjectStateService& state, const std::vector<int>& tracks, int rangeStart, int rangeEnd)
{
    const auto held = state.getHeldTracks();
    // Numbers that are no track pass this filter, and the lock loop below leaves them out.
    std::vector<int> cleared;
    for (int t : tracks)
        if (! (ProjectStateService::isTrack(t) && held[(size_t) t]))
            cleared.push_back(t);
    const int pad = state.getSelectedBeat();
    if (cleared.empty() || ! ProjectStateService::isPad(pad) || state.isRenderedBeat(pad))
        return false;

    // Listeners and the undo history are touched only after the checks above, so a refused clear
    // has no side effects.
    state.notifyClearSelection();
    state.undoManager.beginNewTransaction(kClearUndoName);
    state.applyStepEdit(kClearUndoName, selectionOf(cleared, rangeStart, rangeEnd), stepedit::clear(), false, pad);

    auto previous = std::make_unique<locks::HeapLane>();
    state.readBeatLocks(previous->cells, pad);
    auto proposed = std::make_unique<locks::HeapLane>();
    std::memcpy(proposed->cells, previous->cells, sizeof(locks::Lane));
    for (int t : cleared)
        if (ProjectStateService::isTrack(t))
            for (int p = 0; p < kNumLockParameters; ++p)
                for (int step = std::max(rangeStart, 0); step < std::min(rangeEnd, kNumSteps); ++step)
                    proposed->cells[t][p][step] = 0;
    // The loop above zeroes held lock parameters too; commitLocks restores them before it compares
    // the lanes.
    commitLocks(state, pad, previous->cells, proposed->cells, kClearUndoName);
    return true;
}
} // namespace quillon
