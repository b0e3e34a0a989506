/*
 * Builds the effect menu of an FX row from a rack snapshot and writes the answer, or the row's
 * switch, into the project tree. The menu and chooseEffect share one numbering, item id = effect +
 * 1, which leaves 0 free for a dismissed menu. Both writes pass through writeRackValue, which
 * opens the undo transaction and finds or creates the rack node.
 */
#include "ui/lanes/FXRowSettings.h"

#include "model/PadContentKeys.h"
#include "model/ProjectStateService.h"

namespace quillon::fxrowsettings
{
namespace
{
void writeRackValue(ProjectStateService& service, const juce::Identifier& key, const juce::var& value,
                    const juce::String& undoName)
{
    auto& undo = service.undoManager;
    undo.beginNewTransaction(undoName);
    auto project = service.getProjectState();
    if (! project.isValid())
        return;
    auto rack = project.getChildWithName(keys::FXRack);
    if (! rack.isValid())
    {
        // The new node is appended with the same undo manager as the property below, so a single
        // undo takes back both.
        rack = juce::ValueTree(keys::FXRack);
        project.appendChild(rack, &undo);
    }
    rack.setProperty(key, value, &undo);
}

bool isRow(int row) { return row >= 0 && row < kNumFXRows; }
} // namespace

juce::String effectName(int effect)
{
    return effect >= 0 && effect < kNumFXEffects ? juce::String(kFXEffectNames[(size_t) effect]) : juce::String();
}

MenuModel makeEffectMenu(const FXRackSettings& rack, int row)
{
    MenuModel menu;
    menu.addSectionHeader("Row " + juce::String(row + 1) + " effect");
    for (int e = 0; e < kNumFXEffects; ++e)
    {
        int user = -1;
        for (int r = 0; r < kNumFXRows && user < 0; ++r)
            if (rack.rowEffect[(size_t) r] == e)
                user = r;
        auto text = effectName(e);
        // Rows count from 0 in the code and from 1 on screen, so user 1 reads "(row 2)".
        if (user >= 0 && user != row)
            text << "  (row " << juce::String::charToString((juce::juce_wchar)('0' + (user + 1) % 10)) << ")";
        menu.addItem(e + 1, text, user == row || user < 0, user == row);
    }
    return menu;
}

bool chooseEffect(ProjectStateService& service, int row, int itemId)
{
    const int effect = itemId - 1;
    if (itemId <= 0 || ! isRow(row) || effect < 0 || effect >= kNumFXEffects)
        return false;
    FXRackSettings rack;
    service.readFXRack(rack);
    // The row's own effect counts as used too, so picking the ticked item writes nothing and opens
    // no undo step.
    for (auto used : rack.rowEffect)
        if (used == effect)
            return false;
    writeRackValue(service, rowFxKey(row), effect, "Change FX row effect");
    return true;
}

void setRowOn(ProjectStateService& service, int row, bool on)
{
    if (isRow(row))
        writeRackValue(service, rowOnKey(row), on, on ? "FX row on" : "FX row off");
}
} // namespace quillon::fxrowsettings
