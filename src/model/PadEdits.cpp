/*
 * Copies, pastes, clears and renames a whole pad and answers small questions about one, as free
 * functions over the project service, which holds the clipboard and the undo manager. Paste and
 * clear end in the same writer, which replaces events, locks and FX rows. They open the undo
 * transaction before calling it, because the writer opens none itself.
 */
#include "model/PadEdits.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "model/LockBlockEdits.h"
#include "model/ProjectStateService.h"

namespace quillon::padedits
{
namespace
{
// Events, locks and FX rows of the pad become the given ones, inside the transaction already open.
void writeWholePad(ProjectStateService& project, int pad, const BeatSlotData& beat, const locks::Lane& lanes,
                   const BeatFXRows& fx, const juce::String& undoName)
{
    project.setBeatTracks(pad, beat.beatCount, project.trackList, beat.legacyTracks, beat.tracks, StepSelection {});

    // Read after the tracks are written, so the diff starts from the locks the pad holds at that
    // point.
    auto current = std::make_unique<locks::HeapLane>();
    project.readBeatLocks(current->cells, pad);
    std::vector<LockChange> changes;
    diffLocks(changes, current->cells, lanes);
    project.applyLockChanges(pad, changes, undoName, false);

    BeatFXRows currentFx {};
    project.readBeatFXLanes(currentFx, pad);
    project.writeBeatFXLanes(pad, currentFx, fx, undoName, false);
}
} // namespace

// The second trim matters when the cut lands just behind a space: 23 letters, a space and more
// text are cut to 24 characters, then trimmed to 23.
juce::String trimmedPadName(const juce::String& typed) { return typed.trim().substring(0, maxNameLength).trim(); }

bool padHasEvents(const ProjectStateService& project, int pad)
{
    if (! ProjectStateService::isPad(pad))
        return false;
    const auto& tracks = project.getBeatSlot(pad).tracks;
    return std::any_of(tracks.begin(), tracks.end(), [](const auto& list) { return ! list.empty(); });
}

int padBeatCount(const ProjectStateService& project, int pad)
{
    if (! ProjectStateService::isPad(pad))
        return 32;
    // The pad node wins and the cached slot is only the fallback; the two can differ, so ask here
    // instead of reading the slot's own count.
    return project.getBeat(pad).getProperty(keys::BeatCount, project.getBeatSlot(pad).beatCount);
}

juce::String padName(const ProjectStateService& project, int pad)
{
    if (! ProjectStateService::isPad(pad))
        return {};
    // A missing names node gives an invalid tree and a missing name a void value; both end as an
    // empty string, so neither needs a check.
    return project.getProjectState().getChildWithName(keys::PadNames).getProperty(padNameKey(pad)).toString();
}

void copyPad(ProjectStateService& project, int pad)
{
    if (! ProjectStateService::isPad(pad))
        return;
    project.notifyClearSelection();
    auto record = std::make_unique<PadClipboard>();
    record->beat = project.getBeatSlot(pad);
    // The writers keep the length in the pad node only.
    record->beat.beatCount = padBeatCount(project, pad);
    project.readBeatLocks(record->locks.cells, pad);
    project.readBeatFXLanes(record->fx, pad);
    // The clipboard is replaced only once the record is completely filled.
    project.padClipboard = std::move(record);
}

bool pastePad(ProjectStateService& project, int pad)
{
    // Every refusal comes before the selection is cleared and the transaction opened, so a false
    // result leaves both alone.
    if (project.padClipboard == nullptr || ! ProjectStateService::isPad(pad) || project.isRenderedBeat(pad))
        return false;
    project.notifyClearSelection();
    // One step for events, locks and FX rows, so one undo brings the whole pad back.
    project.undoManager.beginNewTransaction(pasteUndoName);
    // The clipboard may be replaced by a listener while we write; write from a copy.
    const auto clip = std::make_unique<PadClipboard>(*project.padClipboard);
    writeWholePad(project, pad, clip->beat, clip->locks.cells, clip->fx, pasteUndoName);
    return true;
}

bool clearPad(ProjectStateService& project, int pad)
{
    if (! ProjectStateService::isPad(pad) || project.isRenderedBeat(pad))
        return false;
    project.notifyClearSelection();
    project.undoManager.beginNewTransaction(clearUndoName);
    // A default-built clipboard stands for the empty pad, which lets clearing take the same path
    // as pasting; only the length is set by hand.
    const auto empty = std::make_unique<PadClipboard>();
    empty->beat.beatCount = 32;
    writeWholePad(project, pad, empty->beat, empty->locks.cells, empty->fx, clearUndoName);
    return true;
}

bool renamePad(ProjectStateService& project, int pad, const juce::String& typed)
{
    if (! ProjectStateService::isPad(pad))
        return false;
    const auto name = trimmedPadName(typed);
    // Compared after trimming, so retyping the current name with extra spaces opens no undo step,
    // and neither does an empty entry on a pad without a name.
    if (name == padName(project, pad))
        return false;

    project.undoManager.beginNewTransaction(name.isEmpty() ? removeNameUndoName : renameUndoName);
    auto projectState = project.getProjectState();
    auto names = projectState.getChildWithName(keys::PadNames);
    if (! names.isValid())
    {
        // Made on first need and added through the undo manager, so undoing the first naming takes
        // the node away too. An empty name never gets this far without a node, since it equals the
        // missing name above.
        names = juce::ValueTree(keys::PadNames);
        projectState.appendChild(names, &project.undoManager);
    }
    if (name.isEmpty())
        names.removeProperty(padNameKey(pad), &project.undoManager);
    else
        names.setProperty(padNameKey(pad), name, &project.undoManager);
    return true;
}
} // namespace quillon::padedits
