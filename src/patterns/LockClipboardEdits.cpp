/*
 * Carries lock bytes between the selected pad and the lock clipboard, and builds the step lists
 * and edits that go with them. Copy reads the pad's cells into one byte row per lane; paste and
 * clear turn their work into a list of LockChange entries and hand it over in a single
 * applyLockChanges call. Both ask isLockParamEditable about each lane first, while copy takes
 * lanes without that test.
 */
#include "patterns/LockClipboardEdits.h"

#include <algorithm>
#include <memory>

#include "model/LockParameters.h"
#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
bool isParam(int param) { return param >= 0 && param < kNumLockParameters; }
} // namespace

bool isLockParamEditable(const ProjectStateService& state, int track, int param)
{
    if (state.isRenderedBeat(state.getSelectedBeat()))
        return false;
    // The range test comes first because it guards the array index; a parameter outside the range
    // falls through to the lane search below.
    if (param < kNumLockParameters && param >= 0 && state.getHeldLockParams()[(size_t) param])
        return false;
    if (ProjectStateService::isTrack(track) && state.getHeldTracks()[(size_t) track])
        return false;
    LockSlotTable slots {};
    state.readLockSlots(slots);
    const auto& lanes = slots[(size_t) std::clamp(track, 0, kNumTracks - 1)];
    return std::find(lanes.begin(), lanes.end(), param) != lanes.end();
}

juce::String lockParamNames(const std::vector<int>& params)
{
    juce::StringArray names;
    for (int p : params)
        names.add(locks::kLockParameters[(size_t) std::clamp(p, 0, kNumLockParameters - 1)].name);
    return names.joinIntoString(", ");
}

std::vector<int> pastableLockParams(const ProjectStateService& state, int track, const std::vector<int>& lanes)
{
    std::vector<int> pastable;
    // With no clipboard the list stays empty, and pasteLocksFromClipboard relies on that before it
    // dereferences the pointer.
    const auto* clipboard = state.lockClipboard.get();
    if (clipboard == nullptr)
        return pastable;
    for (int p : lanes)
        if (std::find(clipboard->params.begin(), clipboard->params.end(), p) != clipboard->params.end()
            && isLockParamEditable(state, track, p))
            pastable.push_back(p);
    return pastable;
}

void copyLocksToClipboard(ProjectStateService& state, int track, const std::vector<int>& lanes, int first, int end)
{
    auto padLocks = std::make_unique<locks::HeapLane>();
    state.readBeatLocks(padLocks->cells, state.getSelectedBeat());
    auto clipboard = std::make_unique<LockClipboard>();
    clipboard->start = first;
    for (int p : lanes)
    {
        // Byte k stands for step first + k, and steps off the pad keep 0. Copying [-2, 2) gives
        // four bytes, with steps 0 and 1 at indices 2 and 3.
        std::vector<std::uint8_t> bytes((size_t) std::max(0, end - first), 0);
        if (ProjectStateService::isTrack(track) && isParam(p))
            for (int s = std::max(first, 0); s < std::min(end, kNumSteps); ++s)
                bytes[(size_t) (s - first)] = padLocks->cells[track][p][s];
        clipboard->params.push_back(p);
        clipboard->steps.push_back(std::move(bytes));
    }
    state.lockClipboard = std::move(clipboard);
}

void pasteLocksFromClipboard(ProjectStateService& state, int track, const std::vector<int>& lanes, int pasteStart)
{
    const auto params = pastableLockParams(state, track, lanes);
    if (params.empty())
        return;
    const auto& clipboard = *state.lockClipboard;
    const int p = pasteStart >= 0 ? pasteStart : clipboard.start;
    std::vector<LockChange> changes;
    for (int param : params)
    {
        // The search always finds a row, since pastableLockParams let through only parameters the
        // clipboard holds; params and steps run in parallel, so the index fits both.
        const auto at = std::find(clipboard.params.begin(), clipboard.params.end(), param);
        const auto& bytes = clipboard.steps[(size_t) (at - clipboard.params.begin())];
        // Zero bytes are pasted too, so unlocked steps in the copy clear the locks they land on.
        // Steps below 0 are skipped while k moves on, which keeps the rest aligned: four bytes
        // pasted at -1 write bytes 1 to 3 to steps 0 to 2.
        for (int k = 0; k < (int) bytes.size() && p + k < kNumSteps; ++k)
            if (p + k >= 0)
                changes.push_back({ track, param, p + k, bytes[(size_t) k] });
    }
    state.applyLockChanges(state.getSelectedBeat(), changes, "Paste locks", true);
}

void clearLockRange(ProjectStateService& state, int track, const std::vector<int>& lanes, int first, int end)
{
    std::vector<LockChange> changes;
    for (int param : lanes)
        if (isLockParamEditable(state, track, param))
            for (int s = std::max(first, 0); s < std::min(end, kNumSteps); ++s)
                changes.push_back({ track, param, s, 0 });
    if (! changes.empty())
        state.applyLockChanges(state.getSelectedBeat(), changes, "Clear locks", true);
}

StepSelection eventStepsOf(const ProjectStateService& state, int track)
{
    StepSelection selection;
    const int pad = state.getSelectedBeat();
    if (! ProjectStateService::isPad(pad) || ! ProjectStateService::isTrack(track))
        return selection;
    // Comparing with the last step kept drops only neighbouring repeats: events at 4, 4, 8 give 4,
    // 8, but 4, 8, 4 would keep both 4s.
    for (const auto& e : state.getBeatSlot(pad).tracks[(size_t) track])
        if (e.step >= 0 && e.step < kNumSteps && (selection[track].empty() || selection[track].back() != e.step))
            selection[track].push_back(e.step);
    return selection;
}

// The edit holds its own copies of param and value, and checks track, parameter and steps when it
// runs, so bad indices write nothing.
locks::LockEdit setAllLocksEdit(int param, std::uint8_t value)
{
    return [param, value](locks::Lane& lanes, int track, const std::vector<int>& steps) {
        if (! ProjectStateService::isTrack(track) || ! isParam(param))
            return;
        for (int s : steps)
            if (s >= 0 && s < kNumSteps)
                lanes[track][param][s] = value;
    };
}
} // namespace quillon
