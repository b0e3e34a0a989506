/*
 * Builds a menu of edits for the chosen lanes and later runs the one picked.
 * buildParamSelectionMenu fills the menu and a shared list of edits side by side, so a menu id is
 * the edit's place in that list plus one. performParamMenuChoice looks the id up in the captures
 * and applies the edit to the project. The captures must therefore come from the same build as the
 * menu the id was picked in.
 */
#include "ui/beateditor/ParamSelectionMenu.h"

#include <algorithm>

#include "patterns/StepSelections.h"
#include "model/Keys.h"
#include "model/ProjectStateService.h"
#include "patterns/LockClipboardEdits.h"
#include "patterns/StepEditCatalogue.h"
#include "ui/beateditor/StepMenuLabels.h"

namespace quillon
{
namespace
{
using stepedit::ParameterLane;

// The lane's entries appended to the shared items, separators kept as menu separators.
MenuModel laneMenu(ParameterLane lane, unsigned seed, std::vector<ParamMenuItem>& items, bool enabled)
{
    MenuModel menu;
    for (auto& entry : stepedit::makeLaneMenuEntries(lane, seed))
    {
        if (entry.isSeparator())
        {
            menu.addSeparator();
            continue;
        }
        // The item is stored before its id is taken, so the first one gets 1. Lanes share the
        // list, so ids run on from one submenu to the next and stay unique.
        items.push_back({ entry.text, std::move(entry.edit), false });
        menu.addItem((int) items.size(), entry.text, enabled);
    }
    return menu;
}

// The "Set all" edit for one lane and one step, or none when it is not offered there.
stepedit::EventEdit setAllEdit(const ProjectStateService& state, int track, ParameterLane lane, int step)
{
    const int pad = state.getSelectedBeat();
    if (! ProjectStateService::isPad(pad) || ! ProjectStateService::isTrack(track))
        return {};
    const auto& events = state.getBeatSlot(pad).tracks[(size_t) track];
    // Takes the first event on the step. A step without one gives an empty edit, and the caller
    // then leaves "Set all" out.
    const auto e = std::find_if(events.begin(), events.end(), [step](const auto& ev) { return ev.step == step; });
    return e == events.end() ? stepedit::EventEdit {} : stepedit::makeSetAllEdit(lane, *e);
}
} // namespace

ParamSelectionMenu buildParamSelectionMenu(const ProjectStateService& state, int track, const std::vector<int>& lanes,
                                           int regionStart, int regionEnd, unsigned seed)
{
    ParamSelectionMenu result;
    auto& captures = result.captures;
    captures.items = std::make_shared<std::vector<ParamMenuItem>>();
    captures.track = track;
    const bool ranged = regionStart >= 0;
    const int first = ranged ? regionStart : 0;
    const int end = ranged ? regionEnd : kNumSteps;
    captures.selection = makeStepSelection(first, end, &track, 1);
    const bool rendered = state.isRenderedBeat(state.getSelectedBeat());

    std::vector<ParameterLane> shown;
    // The range is checked on the plain int, so a number that names no lane is dropped before the
    // cast.
    for (int lane : lanes)
        if (lane >= 0 && lane <= (int) ParameterLane::ratchet)
            shown.push_back((ParameterLane) lane);
    // unique removes neighbouring duplicates only, hence the sort: lanes 2, 0, 2 become 0, 2.
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());

    juce::StringArray names;
    for (auto lane : shown)
        names.add(stepedit::laneName(lane));
    juce::String header;
    if (ranged)
        header << barRangeLabel(first, end) << ", ";
    header << defaultPadNames(track) << " " << names.joinIntoString(", ");

    auto& menu = result.menu;
    auto& items = *captures.items;
    menu.addSectionHeader(header);
    // The notice's id of -1 lies outside the list, so performParamMenuChoice would ignore it.
    if (rendered)
        menu.addItem(-1, "Rendered pad: edit it in the waveform panel", false);
    if (shown.size() == 1 && end - first == 1 && ! rendered)
        if (auto edit = setAllEdit(state, track, shown[0], first))
        {
            // Stored first, so "Set all" has id 1 and the lane's own entries start at 2.
            items.push_back({ stepedit::setAllUndoName(shown[0]), std::move(edit), true });
            menu.addItem((int) items.size(), "Set all");
            menu.addSeparator();
        }
    if (shown.size() == 1)
    {
        auto entries = laneMenu(shown[0], seed, items, ! rendered).entries;
        menu.entries.insert(menu.entries.end(), entries.begin(), entries.end());
    }
    else
        for (auto lane : shown)
            menu.addSubMenu(stepedit::laneName(lane), laneMenu(lane, seed, items, ! rendered), ! rendered);
    return result;
}

void performParamMenuChoice(ProjectStateService& state, const ParamMenuCaptures& captures, int id)
{
    if (captures.items == nullptr || id < 1 || id > (int) captures.items->size())
        return;
    const auto& item = (*captures.items)[(size_t) (id - 1)];
    // The track's event steps are looked up at the moment of choice, while the other selection was
    // fixed when the menu was built.
    const auto selection = item.allEvents ? eventStepsOf(state, captures.track) : captures.selection;
    state.applyStepEdit(item.name, selection, item.edit, true, -1);
}
} // namespace quillon
