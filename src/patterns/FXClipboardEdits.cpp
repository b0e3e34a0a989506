/*
 * Copies, pastes and clears the FX digits of the selected pad. A copy snapshots rows into the
 * clipboard held by the project state, and a paste asks fxPasteTargets which clipboard row lands
 * on which FX row. Paste and clear both read the pad's lanes, change a second copy and pass the
 * before and after lanes to a single write, which makes one undo step.
 */
#include "patterns/FXClipboardEdits.h"

#include <algorithm>
#include <memory>

#include "model/BeatFXRows.h"
#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
bool isRow(int row) { return row >= 0 && row < kNumFXRows; }
} // namespace

FXPasteTargets fxPasteTargets(const ProjectStateService& state, const std::vector<int>& selectedRows)
{
    FXPasteTargets targets;
    const auto* clipboard = state.fxClipboard.get();
    if (clipboard == nullptr || clipboard->rows.empty())
        return targets;

    auto rows = selectedRows;
    std::sort(rows.begin(), rows.end());
    const auto copied = clipboard->rows.size();
    // With rows 0 and 2 copied and only row 1 selected, the pairs are (0, 1) and (1, 2): the gap
    // between the copied rows is not kept.
    if (copied == 1)
        for (int row : rows)
            targets.emplace_back(0, row);
    else if (rows.size() == 1)
        for (std::size_t i = 0; i < copied && rows[0] + (int) i < kNumFXRows; ++i)
            targets.emplace_back(i, rows[0] + (int) i);
    else
        for (std::size_t i = 0; i < std::min(copied, rows.size()); ++i)
            targets.emplace_back(i, rows[i]);

    // Held rows are dropped after the pairing, so they still use up their clipboard row. With two
    // rows copied onto rows 0 and 1 and row 0 held, row 1 still receives the second copied row.
    const auto held = state.getHeldFXRows();
    targets.erase(std::remove_if(targets.begin(), targets.end(),
                                 [&held](const auto& t) { return isRow(t.second) && held[(size_t) t.second]; }),
                  targets.end());
    return targets;
}

void copyFXSteps(ProjectStateService& state, const std::vector<int>& rows, int first, int end)
{
    auto clipboard = std::make_unique<FXClipboard>();
    clipboard->start = std::clamp(first, 0, kNumSteps);
    // Measured from the clamped start, so first -2 and end 4 give start 0 and length 4; a reversed
    // range gives 0.
    clipboard->length = end < clipboard->start ? 0 : std::min(end, kNumSteps) - clipboard->start;

    BeatFXRows lanes {};
    state.readBeatFXLanes(lanes, state.getSelectedBeat());
    for (int row : rows)
        if (isRow(row))
            clipboard->rows.push_back(row);
    // rows[i] and steps[i] describe the same copied row, so the sort must come before the digits
    // are gathered.
    std::sort(clipboard->rows.begin(), clipboard->rows.end());
    for (int row : clipboard->rows)
    {
        std::vector<std::uint8_t> digits((size_t) clipboard->length, 0);
        for (int k = 0; k < clipboard->length; ++k)
            if (clipboard->start + k < kNumSteps)
                digits[(size_t) k] = lanes[(size_t) row][(size_t) (clipboard->start + k)];
        clipboard->steps.push_back(std::move(digits));
    }
    state.fxClipboard = std::move(clipboard);
}

void pasteFXSteps(ProjectStateService& state, const std::vector<int>& rows, int pasteStart)
{
    const auto targets = fxPasteTargets(state, rows);
    const int pad = state.getSelectedBeat();
    if (targets.empty() || ! ProjectStateService::isPad(pad) || state.isRenderedBeat(pad))
        return;
    const auto& clipboard = *state.fxClipboard;
    const int p = pasteStart >= 0 ? pasteStart : clipboard.start;
    if (p >= kNumSteps)
        return;

    BeatFXRows previous {};
    state.readBeatFXLanes(previous, pad);
    auto lanes = previous;
    for (const auto& [source, row] : targets)
    {
        if (source >= clipboard.steps.size() || ! isRow(row))
            continue;
        const auto& digits = clipboard.steps[source];
        // Steps that would run past the end of the pad are cut off, not wrapped to its start.
        for (int k = 0; k < clipboard.length && k < (int) digits.size() && p + k < kNumSteps; ++k)
        {
            const auto digit = digits[(size_t) k];
            // A digit above the maximum becomes 0 instead of being limited to the maximum.
            lanes[(size_t) row][(size_t) (p + k)] = digit > kMaxFXStepValue ? 0 : digit;
        }
    }
    state.writeBeatFXLanes(pad, previous, lanes, "Paste FX", true);
}

void clearFXSteps(ProjectStateService& state, const std::vector<int>& rows, int first, int end)
{
    const auto held = state.getHeldFXRows();
    const int pad = state.getSelectedBeat();
    std::vector<int> cleared;
    for (int row : rows)
        if (isRow(row) && ! held[(size_t) row])
            cleared.push_back(row);
    if (cleared.empty() || ! ProjectStateService::isPad(pad) || state.isRenderedBeat(pad))
        return;

    BeatFXRows previous {};
    state.readBeatFXLanes(previous, pad);
    auto lanes = previous;
    for (int row : cleared)
        for (int step = std::max(first, 0); step < std::min(end, kNumSteps); ++step)
            lanes[(size_t) row][(size_t) step] = 0;
    state.writeBeatFXLanes(pad, previous, lanes, "Clear FX", true);
}
} // namespace quillon
