/*
 * Counts a track's locks of one parameter over the pads, and changes which parameter a lane shows.
 * The change reads the resolved lanes from the service and edits a local copy. It then writes the
 * lane text and drops the lock rows left without a lane, all in one undo transaction.
 */
#include "model/LockLaneChoice.h"

#include <algorithm>
#include <memory>

#include "model/PadContentKeys.h"
#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
bool isLockParam(int param) noexcept { return param >= 0 && param < kNumLockParameters; }
} // namespace

int countLocksOnAllPads(const ProjectStateService& service, int track, int param)
{
    if (! ProjectStateService::isTrack(track) || ! isLockParam(param))
        return 0;
    auto block = std::make_unique<locks::HeapLane>();
    int count = 0;
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        service.readBeatLocks(block->cells, pad);
        const auto& row = block->cells[track][param];
        count += (int) std::count_if(std::begin(row), std::end(row), [](uint8_t b) { return b != locks::kNoLock; });
    }
    return count;
}

bool chooseLockLaneParameter(ProjectStateService& service, int track, int lane, int param)
{
    if (! ProjectStateService::isTrack(track) || lane < 0 || lane >= kNumLockLanes || ! isLockParam(param))
        return false;

    LockSlotTable table;
    service.readLockSlots(table);
    auto slots = table[(size_t) track];
    const int old = slots[(size_t) lane];
    if (old == param)
        return false;

    // The lane itself cannot match, since old != param here, so a hit is another lane. With lanes
    // 0,2,5,1, choosing 5 for lane 0 gives 5,2,0,1.
    const auto other = std::find(slots.begin(), slots.end(), param);
    const bool swap = other != slots.end();
    if (swap)
        *other = old;
    slots[(size_t) lane] = param;

    auto& undo = service.undoManager;
    undo.beginNewTransaction("Lock lane: " + juce::String(locks::lockParameter(param).name));
    auto project = service.getProjectState();
    auto lockSlots = project.getChildWithName(keys::LockSlots);
    if (! lockSlots.isValid())
    {
        // Added through the undo manager, so undoing the step also takes the new node away.
        lockSlots = juce::ValueTree(keys::LockSlots);
        project.appendChild(lockSlots, &undo);
    }
    lockSlots.setProperty(lockSlotsKey(track), formatLockSlotsText(slots), &undo);

    auto stepLocks = project.getChildWithName(keys::StepLocks);
    // After a swap the old parameter is still shown, so its locks stay reachable. Without one, no
    // lane could show or erase them.
    if (! swap && stepLocks.isValid())
        for (int pad = 0; pad < kNumPads; ++pad)
            if (stepLocks.hasProperty(lockKey(pad, track, old)))
                stepLocks.removeProperty(lockKey(pad, track, old), &undo);
    return true;
}
} // namespace quillon
