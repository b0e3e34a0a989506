/*
 * Builds the menu over a track's selected lanes, performs the chosen item, and builds the menu
 * that picks the track. Building works out the editable lanes, the step selection, the usable
 * motions and the "Set all" value once and stores them in the captures. Performing then works from
 * those captures. Copy, paste and clear hand all selected lanes to the clipboard edits, while
 * randomize, humanize and the motions write through applyLockEdit, limited to the editable lanes.
 */
#include "ui/beateditor/LockSelectionMenu.h"

#include <algorithm>

#include "engine/parameters/ParameterLockBases.h"
#include "patterns/StepSelections.h"
#include "model/Keys.h"
#include "model/LockParameters.h"
#include "model/ProjectStateService.h"
#include "patterns/LockBaseValues.h"
#include "patterns/LockClipboardEdits.h"
#include "patterns/LockEditCatalogue.h"
#include "patterns/MotionOp.h"
#include "ui/beateditor/StepMenuLabels.h"
#include "ui/lanes/MotionMenu.h"

namespace quillon
{
namespace
{
bool contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::shared_ptr<std::vector<motion::Template>> motionsFor(const MotionList* list, const std::vector<int>& params)
{
    auto motions = std::make_shared<std::vector<motion::Template>>();
    if (list == nullptr)
        return motions;
    // Each template is taken by value, because the erase below must not touch the curves in the
    // caller's list.
    for (auto motion : list->templates)
    {
        auto& curves = motion.curves;
        curves.erase(std::remove_if(curves.begin(), curves.end(),
                                    [&params](const auto& c) { return ! contains(params, c.param); }),
                     curves.end());
        // Dropping a motion shifts the ones after it, so a menu id counts positions in this
        // filtered list and not in the source list.
        if (! curves.empty())
            motions->push_back(std::move(motion));
    }
    return motions;
}

juce::String pasteText(const ProjectStateService& state, int track, const std::vector<int>& lanes)
{
    const auto* clipboard = state.lockClipboard.get();
    if (clipboard == nullptr || clipboard->params.empty())
        return "Paste";
    // The first entry of steps gives the length shown; a clipboard without steps shows a length of
    // 0.
    const int length = clipboard->steps.empty() ? 0 : (int) clipboard->steps.front().size();
    juce::String text = "Paste " + lockParamNames(clipboard->params) + " (" + formatStepLength(length) + ")";
    // The paste item is enabled by the same query, so this suffix appears only on a disabled item
    // and tells why it is off.
    if (pastableLockParams(state, track, lanes).empty())
        text << ": other params";
    return text;
}

// The lock of (track, param, step) when "Set all" is offered for it, else 0.
std::uint8_t setAllValue(const ProjectStateService& state, int track, const std::vector<int>& lanes,
                         const std::vector<int>& editable, int first, int end, bool rendered)
{
    // The item needs exactly one lane and one step: first 5 with end 6 passes, end 7 does not, and
    // neither does the whole pad. The range checks must come before the table read below, which
    // uses all three indexes unchecked.
    if (lanes.size() != 1 || end - first != 1 || ! ProjectStateService::isTrack(track) || first > 127 || first < 0
        || lanes[0] < 0 || lanes[0] >= kNumLockParameters || editable.empty() || rendered)
        return 0;
    // The table covers the tracks, parameters and steps of a whole pad, so it is put on the heap
    // to spare the stack. A step without a lock reads 0, which also hides the item.
    auto padLocks = std::make_unique<locks::HeapLane>();
    state.readBeatLocks(padLocks->cells, state.getSelectedBeat());
    return padLocks->cells[track][lanes[0]][first];
}
} // namespace

LockSelectionMenu buildLockSelectionMenu(const ProjectStateService& state, int track, const std::vector<int>& lanes,
                                         int regionStart, int regionEnd, const MotionList* motions, unsigned seed)
{
    LockSelectionMenu result;
    auto& c = result.captures;
    const int pad = state.getSelectedBeat();
    const bool rendered = state.isRenderedBeat(pad);
    const bool ranged = regionStart >= 0;
    c.track = track;
    c.lanes = lanes;
    // Keeps the lane order, and leaves lanes untouched because copy, paste and clear still take
    // the full list.
    for (int p : lanes)
        if (isLockParamEditable(state, track, p))
            c.editable.push_back(p);
    c.seed = seed;
    // Ends up in the edit names, so several lanes give "Randomize locks" instead of a long list of
    // parameters.
    c.label = lanes.size() == 1 ? lockParamNames(lanes) : juce::String("locks");
    c.first = ranged ? regionStart : 0;
    c.end = ranged ? regionEnd : kNumSteps;
    c.pasteStart = ranged ? regionStart : -1;
    c.selection = makeStepSelection(c.first, c.end, &track, 1);
    c.motions = motionsFor(motions, c.editable);
    c.setAllValue = setAllValue(state, track, lanes, c.editable, c.first, c.end, rendered);
    // The property holds a bar, so a loop that starts at bar 2 gives 2 * kStepsPerBar; without a
    // valid pad the start stays 0.
    if (ProjectStateService::isPad(pad))
        c.loopStartStep = (int) state.getBeat(pad).getProperty(keys::StartBeatKey, 0) * kStepsPerBar;

    juce::String header;
    if (ranged)
        header << barRangeLabel(c.first, c.end) << ", ";
    header << defaultPadNames(track) << " " << lockParamNames(lanes);
    // With 4 lanes of which 3 are editable the header says "(1 held)". A held track replaces the
    // count with a plain "(held)".
    const int notEditable = (int) (lanes.size() - c.editable.size());
    if (ProjectStateService::isTrack(track) && state.getHeldTracks()[(size_t) track])
        header << " (held)";
    else if (notEditable > 0)
        header << " (" << notEditable << " held)";

    const bool anyEditable = ! c.editable.empty();
    auto& menu = result.menu;
    menu.addSectionHeader(header);
    if (rendered)
        menu.addItem(-1, "Rendered pad: edit it in the waveform panel", false);
    menu.addItem(lockmenu::copyId, "Copy");
    menu.addItem(lockmenu::pasteId, pasteText(state, track, lanes), ! pastableLockParams(state, track, lanes).empty());
    menu.addItem(lockmenu::clearId, "Clear", anyEditable);
    menu.addSeparator();
    if (c.setAllValue != 0)
        menu.addItem(lockmenu::setAllId, "Set all");
    menu.addItem(lockmenu::randomizeId, "Randomize", anyEditable);
    menu.addItem(lockmenu::humanizeId, "Humanize", anyEditable);
    // Rounds up to whole bars: 16 steps give 1, 17 give 2 and 128 give 8.
    const int bars = (c.end - c.first + 15) / 16;
    MenuModel motionMenu;
    addMotionMenu(motionMenu, *c.motions, bars, lockmenu::motionBaseId, anyEditable, {});
    menu.addSubMenu("Apply motion", std::move(motionMenu), anyEditable && ! c.motions->empty());
    return result;
}

void performLockMenuChoice(ProjectStateService& state, const Parameters& parameters, const LockMenuCaptures& c, int id)
{
    // The fixed items return from their cases, so only other ids reach the motion lookup below.
    // The disabled notice's -1 falls through both without effect.
    switch (id)
    {
        case lockmenu::copyId: copyLocksToClipboard(state, c.track, c.lanes, c.first, c.end); return;
        case lockmenu::pasteId: pasteLocksFromClipboard(state, c.track, c.lanes, c.pasteStart); return;
        case lockmenu::clearId: clearLockRange(state, c.track, c.lanes, c.first, c.end); return;
        case lockmenu::randomizeId:
            if (! c.editable.empty())
                state.applyLockEdit("Randomize " + c.label, c.selection,
                                    locks::makeLaneRandomizeEdit(c.editable, c.seed));
            return;
        case lockmenu::humanizeId:
            if (! c.editable.empty())
            {
                // Read at the time of the choice, so the edit uses the parameter values as they
                // are now and not as they were when the menu opened. The lambda refers to this
                // local, which must outlive the applyLockEdit call.
                const auto bases = readLockBases(parameters);
                const auto baseOf = [&bases](int param) { return basesOfParameter(bases, param); };
                state.applyLockEdit("Humanize " + c.label, c.selection,
                                    locks::makeLaneHumanizeEdit(c.editable, c.seed, baseOf));
            }
            return;
        case lockmenu::setAllId:
            // The target steps come from the track's events, not from the captured selection, so
            // the one selected step supplies the value and the edit reaches beyond it.
            if (! c.lanes.empty())
                state.applyLockEdit("Set all " + c.label, eventStepsOf(state, c.track),
                                    setAllLocksEdit(c.lanes.front(), c.setAllValue));
            return;
        default: break;
    }
    // With 3 motions, ids 100 to 102 map to indexes 0 to 2 and 103 is ignored.
    if (id >= lockmenu::motionBaseId && c.motions != nullptr && id - lockmenu::motionBaseId < (int) c.motions->size())
    {
        const auto& motion = (*c.motions)[(size_t) (id - lockmenu::motionBaseId)];
        state.applyLockEdit("Motion: " + juce::String::fromUTF8(motion.name.c_str()), c.selection,
                            motionOp(motion, c.loopStartStep, readLockBases(parameters)));
    }
}

MenuModel buildLockTrackMenu(const ProjectStateService& state, int currentTrack)
{
    auto padLocks = std::make_unique<locks::HeapLane>();
    state.readBeatLocks(padLocks->cells, state.getSelectedBeat());
    // An out-of-range track still ticks an entry: -1 ticks the first.
    const int current = std::clamp(currentTrack, 0, kNumTracks - 1);
    MenuModel menu;
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto& rows = padLocks->cells[t];
        // Scans the track's parameters and steps as one flat block, which works because the nested
        // arrays are contiguous; a single nonzero byte marks the track.
        const bool locked = std::any_of(&rows[0][0], &rows[0][0] + kNumLockParameters * kNumSteps,
                                        [](std::uint8_t b) { return b != 0; });
        menu.addItem(t + 1, defaultPadNames(t), true, t == current, locked ? "locks" : "");
    }
    return menu;
}
} // namespace quillon
