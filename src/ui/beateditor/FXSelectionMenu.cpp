/*
 * Builds the FX tab's menu and carries out the item picked from it. The build step freezes the
 * sorted rows and the step range into the captures, so a later choice acts on what the menu was
 * opened for, even if the selection has changed since. The project is read for the header, the
 * held rows and the enabled states only while building; the choice passes the project to the
 * clipboard edits again.
 */
#include "ui/beateditor/FXSelectionMenu.h"

#include <algorithm>

#include "model/FXEffectTable.h"
#include "model/FXRackSettings.h"
#include "model/ProjectStateService.h"
#include "patterns/FXClipboardEdits.h"
#include "ui/beateditor/StepMenuLabels.h"

namespace quillon
{
namespace
{
juce::String effectName(int effect)
{
    // The stored effect indexes the name table directly, so an index outside it gives an empty
    // name instead of a bad read.
    return effect >= 0 && effect < kNumFXEffects ? kFXEffectNames[(size_t) effect] : "";
}

juce::String pasteText(const FXClipboard* clipboard)
{
    if (clipboard == nullptr || clipboard->rows.empty())
        return "Paste";
    const auto n = (int) clipboard->rows.size();
    return "Paste " + juce::String(n) + (n == 1 ? " row (" : " rows (") + formatStepLength(clipboard->length) + ")";
}
} // namespace

FXSelectionMenu buildFXSelectionMenu(const ProjectStateService& state, const std::vector<int>& rows, int regionStart,
                                     int regionEnd)
{
    FXSelectionMenu result;
    auto& captures = result.captures;
    captures.rows = rows;
    std::sort(captures.rows.begin(), captures.rows.end());
    const bool ranged = regionStart >= 0;
    captures.first = ranged ? regionStart : 0;
    captures.end = ranged ? regionEnd : kNumSteps;
    // Kept apart from first, which is 0 both without a range and for a range that starts at step
    // 0.
    captures.pasteStart = ranged ? regionStart : -1;

    const bool rendered = state.isRenderedBeat(state.getSelectedBeat());
    FXRackSettings rack;
    state.readFXRack(rack);
    const auto held = state.getHeldFXRows();
    int heldCount = 0;
    juce::StringArray names;
    for (int row : captures.rows)
    {
        // A row number outside the rack adds an empty name and never counts as held, which keeps
        // both array reads in bounds.
        const bool isRow = row >= 0 && row < kNumFXRows;
        heldCount += isRow && held[(size_t) row] ? 1 : 0;
        names.add(isRow ? effectName(rack.rowEffect[(size_t) row]) : juce::String());
    }

    juce::String header;
    if (ranged)
        header << barRangeLabel(captures.first, captures.end) << ", ";
    // Only the count is compared, so this relies on the rows being distinct.
    header << (captures.rows.size() == (size_t) kNumFXRows ? juce::String("All FX rows") : names.joinIntoString(", "));
    if (heldCount > 0)
        header << " (" << heldCount << " held)";

    auto& menu = result.menu;
    menu.addSectionHeader(header);
    if (rendered)
        menu.addItem(-1, "Rendered pad: edit it in the waveform panel", false);
    menu.addItem(fxmenu::copyId, "Copy");
    menu.addItem(fxmenu::pasteId, pasteText(state.fxClipboard.get()),
                 ! rendered && ! fxPasteTargets(state, captures.rows).empty());
    // One row that is not held is enough to enable Clear: 2 held of 3 leaves it on, 3 of 3 turns
    // it off, and so does an empty selection.
    menu.addItem(fxmenu::clearId, "Clear", ! rendered && heldCount < (int) captures.rows.size());
    return result;
}

void performFXMenuChoice(ProjectStateService& state, const FXMenuCaptures& captures, int id)
{
    switch (id)
    {
        case fxmenu::copyId: copyFXSteps(state, captures.rows, captures.first, captures.end); break;
        case fxmenu::pasteId: pasteFXSteps(state, captures.rows, captures.pasteStart); break;
        case fxmenu::clearId: clearFXSteps(state, captures.rows, captures.first, captures.end); break;
        default: break;
    }
}
} // namespace quillon
