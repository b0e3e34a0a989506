// Step locks of every pad, the lanes that show them, the held masks and the commit of lock edits.
#include "model/ProjectStateService.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "model/HeldMask.h"
#include "model/LockBlockEdits.h"
#include "model/LockRows.h"
#include "model/LoopWindow.h"
#include "model/PadContentKeys.h"

namespace quillon
{
void ProjectStateService::readBeatLocks(locks::Lane& out, int beat) const
{
    // An invalid node reads as unlocked, which is what a pad outside 0..15 gets.
    readStepLocks(out, isPad(beat) ? getProjectState().getChildWithName(keys::StepLocks) : juce::ValueTree(), beat);
}

void ProjectStateService::getBeatLockWindow(locks::Lane& out, int beat) const
{
    // The whole pattern is read into out first and then cut in place: sliceBeatLocks gets the same
    // lane as source and destination, so it has to cope with the two overlapping.
    readBeatLocks(out, beat);
    const auto beatNode = getBeat(beat);
    // A pad without stored loop bars reads both as 0, and ofBars turns the pair into a start step
    // and a length.
    const auto window =
        LoopWindow::ofBars(beatNode.getProperty(keys::StartBeatKey, 0), beatNode.getProperty(keys::EndBeatKey, 0));
    sliceBeatLocks(out, out, window.startStep, window.length);
}

void ProjectStateService::readLockSlots(LockSlotTable& out) const
{
    const auto projectState = getProjectState();
    resolveLockSlots(out, projectState.getChildWithName(keys::LockSlots),
                     projectState.getChildWithName(keys::StepLocks));
}

std::array<bool, kNumTracks> ProjectStateService::getHeldTracks() const
{
    return readHeldMask<kNumTracks>(getProjectState(), keys::HeldTracks);
}

std::array<bool, kNumLockParameters> ProjectStateService::getHeldLockParams() const
{
    return readHeldMask<kNumLockParameters>(getProjectState(), keys::HeldLockParams);
}

void ProjectStateService::applyLockEdit(const juce::String& undoName, const StepSelection& selection,
                                        const locks::LockEdit& edit)
{
    jassert(edit != nullptr);
    const int beat = getSelectedBeat();
    if (! isPad(beat) || edit == nullptr)
        return;

    // The edit below works on a copy, because diffLocks needs the untouched lane to find which
    // cells changed.
    auto previous = std::make_unique<locks::HeapLane>();
    readBeatLocks(previous->cells, beat);
    auto lanes = std::make_unique<locks::HeapLane>();
    std::memcpy(lanes->cells, previous->cells, sizeof(locks::Lane));

    for (int t = 0; t < kNumTracks; ++t)
    {
        // Taken by value, so that sorting leaves the caller's selection in the order it had.
        auto steps = selection[t];
        if (steps.empty())
            continue;
        // The edit is handed its steps in ascending order, whatever order they were selected in.
        std::sort(steps.begin(), steps.end());
        edit(lanes->cells, t, steps);
    }

    std::vector<LockChange> changes;
    // Only the differences go on, and applyLockChanges puts them onto a fresh read of the pad. Its
    // test for rendered pads and its lane rules therefore hold for edits made here too.
    diffLocks(changes, previous->cells, lanes->cells);
    applyLockChanges(beat, changes, undoName, true);
}

void ProjectStateService::applyLockChanges(int beat, const std::vector<LockChange>& changes,
                                           const juce::String& undoName, bool beginTransaction)
{
    // A rendered pad plays its audio file, so its locks are left as they were rendered.
    if (! isPad(beat) || isRenderedBeat(beat) || changes.empty())
        return;

    auto previous = std::make_unique<locks::HeapLane>();
    readBeatLocks(previous->cells, beat);
    auto lanes = std::make_unique<locks::HeapLane>();
    std::memcpy(lanes->cells, previous->cells, sizeof(locks::Lane));

    LockSlotTable slots;
    readLockSlots(slots);
    applyLockChangesToLanes(lanes->cells, changes, slots);

    juce::ValueTree stepLocks;
    bool begun = false;
    for (int t = 0; t < kNumTracks; ++t)
        for (int p = 0; p < kNumLockParameters; ++p)
        {
            // Compared after the changes were applied: a row whose changes were dropped, or set
            // what was already stored, is equal here and writes nothing.
            if (std::memcmp(lanes->cells[t][p], previous->cells[t][p], sizeof(LockRow)) == 0)
                continue;

            // The first differing row opens the transaction and fetches the node, and later rows
            // join it. If no row differs, neither an undo step nor an empty StepLocks node
            // appears.
            if (! begun)
            {
                begun = true;
                stepLocks = beginChildWrite(keys::StepLocks, undoName, beginTransaction);
            }

            // One property holds one row of one track and parameter. A row that encodes to nothing
            // loses its property, so only rows with content take up space in the project.
            const auto text = encodeLockRow(lanes->cells[t][p]);
            if (text.isEmpty())
                stepLocks.removeProperty(lockKey(beat, t, p), &undoManager);
            else
                stepLocks.setProperty(lockKey(beat, t, p), text, &undoManager);
        }
}
} // namespace quillon
