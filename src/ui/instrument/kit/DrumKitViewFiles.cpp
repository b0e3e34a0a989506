/*
 * Runs the kit panel's file commands through kitfiles and puts the outcome's text on the message
 * line. Save as and Rename take two steps: _beginNaming opens the name editor, then _commitNaming
 * acts on what was typed or _cancelNaming leaves without acting. Indices into `entries` hold until
 * _reloadKitList rebuilds it, so they are looked up afresh through selectedEntryIndex. The final
 * message comes last, because leaving the naming mode clears the message line.
 */
#include "engine/processor/KitActions.h"
#include "kits/KitNaming.h"
#include "kits/KitPanelMessages.h"
#include "ui/instrument/kit/DrumKitView.h"
#include "ui/instrument/kit/KitFileActions.h"
#include "ui/shell/widgets/ConfirmBoxPresenter.h"

// Save, Save as..., Rename... and Delete of the kit panel and its naming mode.
namespace quillon
{
void DrumKitView::_save()
{
    const auto outcome = kitfiles::saveCurrentKit(kit, entries);
    if (outcome.offerSaveAs)
    {
        // Says why, over the naming mode's own line.
        _beginNaming(NamingMode::saveAs);
        showMessage(outcome.message, true);
        return;
    }
    // An empty outcome means there is no user kit file that Save could write, so the panel stays
    // as it is. A refused write has a message and goes on, so the list is read again after a
    // failure too.
    if (! outcome.done && outcome.message.isEmpty())
        return;
    _reloadKitList();
    _refresh();
    showMessage(outcome.message, outcome.isWarning);
}

void DrumKitView::_beginNaming(NamingMode mode)
{
    if (mode == NamingMode::none)
        return;
    const int selected = selectedEntryIndex();
    // Renaming needs a selected user entry; the index is checked before it is used on `entries`.
    if (mode == NamingMode::rename && (selected < 0 || entries[(size_t) selected].isFactory))
        return;

    namingMode = mode;
    const bool renaming = mode == NamingMode::rename;
    nameEditor.setText(renaming ? entries[(size_t) selected].name : kitnaming::saveAsOffer(kit.kitName), false);
    const juce::String confirmText = renaming ? "OK" : "Save";
    if (confirmButton.getButtonText() != confirmText)
        confirmButton.setButtonText(confirmText);
    showBrowsingWidgets(false);
    if (nameEditor.isShowing())
        nameEditor.grabKeyboardFocus();
    nameEditor.selectAll();
    showMessage(renaming ? kitpanelmessages::renameKit() : kitpanelmessages::nameNewKit());
}

void DrumKitView::_cancelNaming()
{
    if (namingMode == NamingMode::none)
        return;
    namingMode = NamingMode::none;
    showBrowsingWidgets(true);
    clearMessage();
    if (isShowing())
        grabKeyboardFocus();
}

void DrumKitView::_commitNaming(const juce::File& agreedReplace)
{
    if (namingMode == NamingMode::none)
        return;
    const auto typed = nameEditor.getText();
    const auto outcome = namingMode == NamingMode::saveAs
                             ? kitfiles::saveKitAs(kit, entries, typed, agreedReplace)
                             : kitfiles::renameKit(kit, entries, selectedEntryIndex(), typed);
    if (outcome.askToReplace != juce::File())
    {
        // The naming mode stays while the box is open; the answer saves the name typed then.
        const auto existing = outcome.askToReplace;
        showConfirmBoxAsync(replaceFileQuestion("Replace kit", existing), this,
                            [safe = juce::Component::SafePointer<DrumKitView>(this), existing](bool confirmed) {
                                // Passing `existing` agrees to that one file. If the name was
                                // edited while the box was open and now leads to a different
                                // existing file, saveKitAs asks again instead of replacing it.
                                if (safe != nullptr && confirmed && safe->namingMode == NamingMode::saveAs)
                                    safe->_commitNaming(existing);
                            });
        return;
    }
    if (! outcome.done)
    {
        // The typed text stays for correction.
        showMessage(outcome.message.isNotEmpty() ? outcome.message : kitpanelmessages::couldNotRename(), true);
        return;
    }

    // Selecting by the new file before the rebuild lets selectedEntryIndex find the kit in the new
    // list.
    selectEntryOf({ typed.trim(), false, outcome.file, {} });
    _cancelNaming();
    _reloadKitList();
    _refresh();
    showMessage(outcome.message, outcome.isWarning);
}

void DrumKitView::_delete()
{
    const int selected = selectedEntryIndex();
    if (selected < 0 || entries[(size_t) selected].isFactory)
        return;
    const auto outcome = kitfiles::deleteKit(kit, entries[(size_t) selected]);
    if (! outcome.done)
    {
        showMessage(outcome.message, true);
        return;
    }
    // The selection is stored as an identity, not an index, so without this it would go on naming
    // the deleted kit.
    hasSelection = false;
    selectionName = {};
    selectionFile = juce::File();
    _reloadKitList();
    _refresh();
    showMessage(outcome.message, outcome.isWarning);
}
} // namespace quillon
