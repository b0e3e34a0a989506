/*
 * Keeps the selection as a kit's identity (name, factory or user, file) instead of a row number,
 * so it outlives _reloadKitList replacing `entries`. Indices are worked out from it on demand and
 * are -1 when nothing is selected. Loading an entry also selects it and ends the naming mode.
 */
#include "engine/processor/KitActions.h"
#include "kits/KitFiles.h"
#include "ui/instrument/kit/DrumKitView.h"

// The kit list of the kit panel: building it, the selection by kit identity, and loading a kit.
namespace quillon
{
void DrumKitView::_reloadKitList()
{
    entries = kitlist::allKitEntries(getKitsFolder());
    rows = kitlist::makeRows(entries);
    kitList.updateContent();
    kitList.repaint();
    // Save, Rename... and Delete follow what is listed now.
    _refreshKitName();
}

int DrumKitView::currentEntryIndex() const
{
    return kitlist::findCurrentEntry(entries, kit.kitName, kit.kitIsUser, kit.kitFile);
}

int DrumKitView::selectedEntryIndex() const
{
    if (! hasSelection)
        return -1;
    // User kits can share a name, so the file decides when it is known and the name is the
    // fallback.
    if (! selectionIsFactory && selectionFile != juce::File())
        return kitlist::findUserEntry(entries, selectionFile);
    return kitlist::findEntry(entries, selectionIsFactory, selectionName);
}

void DrumKitView::selectEntryOf(const KitListEntry& entry)
{
    hasSelection = true;
    selectionIsFactory = entry.isFactory;
    selectionName = entry.name;
    selectionFile = entry.isFactory ? juce::File() : entry.file;
}

void DrumKitView::_selectEntry(int entryIndex)
{
    if (entryIndex < 0 || entryIndex >= (int) entries.size())
        return;
    selectEntryOf(entries[(size_t) entryIndex]);
    clearMessage();
    _refreshKitName();
    kitList.repaint();
}

void DrumKitView::_loadEntry(int entryIndex)
{
    if (entryIndex < 0 || entryIndex >= (int) entries.size())
        return;
    _selectEntry(entryIndex);
    _cancelNaming();

    const auto entry = entries[(size_t) entryIndex];
    if (! kit.loadKit(entry))
    {
        showMessage(kitReadFailedText(entry.name), true);
        // A failed read can mean the file went after the list was built, so the folder is read
        // again.
        _reloadKitList();
        return;
    }
    clearMessage();
    _refresh();
}
} // namespace quillon
