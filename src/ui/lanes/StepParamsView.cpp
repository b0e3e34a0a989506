/*
 * Shows one bar of one track as a step row above velocity, timing and ratchet lanes, and turns the
 * mouse into project edits or selection changes. reload copies the bar's events into cells, which
 * hit testing and painting then read instead of the project. A press starts a step drag, a
 * selection drag or a value drag; mouseDrag and mouseUp tell them apart by stepDrag.anchorStep,
 * selectionDragPending and drawing. Edits go to projectState, and its listener callbacks refill
 * cells when the shown pad or track changes.
 */
#include "ui/lanes/StepParamsView.h"

#include <algorithm>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/ClickSelection.h"
#include "model/LoopBarSteps.h"
#include "ui/lanes/LaneColumns.h"
#include "ui/lanes/LaneSelectionPainting.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ClickRules.h"

namespace quillon
{
namespace
{
// The lane number 0..2 indexes these three arrays and is cast to ParameterLane by laneOf, so a new
// order must be the same in each of them and in the painting.
constexpr std::array<const char*, 3> laneLabels { "Velocity", "Timing", "Ratchet" };
constexpr std::array<const char*, 3> laneUndoWords { "velocity", "timing", "ratchets" };
constexpr std::array<const char*, 3> laneHelpKeys { "param.velocity", "param.timing", "param.ratchet" };

stepedit::ParameterLane laneOf(int lane) { return (stepedit::ParameterLane) std::clamp(lane, 0, 2); }

bool isLane(int lane) { return lane >= 0 && lane < 3; }

int clickMode(const juce::ModifierKeys& mods)
{
    return mods.isShiftDown() ? rangeClick : mods.isCommandDown() ? toggleClick : plainClick;
}
} // namespace

StepParamsView::StepParamsView(QuillonAudioProcessor& owner, ProjectStateService& state)
    : processor(owner), projectState(state)
{
    // Velocity 0 makes a column empty for isEmptyCell, so nothing is drawn as a hit before the
    // first reload.
    for (auto& cell : cells)
        cell = { 0, 0, 0, false, 2 };
    projectState.addListener(this);
}

// The view registered itself with the project state, which must not call it once it is gone.
StepParamsView::~StepParamsView() { projectState.removeListener(this); }

//==================================================================================================
void StepParamsView::reload()
{
    reload(projectState.getSelectedBeat(), projectState.getSelectedBeatEditorBar(), processor.selectedInstrument);
}

void StepParamsView::reload(int newBeat, int newBar, int newTrack)
{
    newTrack = std::clamp(newTrack, 0, kNumTracks - 1);
    if (newBeat != beat || newBar != bar || newTrack != track)
    {
        // The gesture belongs to what was shown: it must not go on editing another pad, bar or track.
        drawing = false;
        // A negative anchor means that no step drag is running; mouseDrag and mouseUp test for it.
        stepDrag.anchorStep = -1;
        selectionDragPending = false;
        laneDragColumn = -1;
    }
    beat = newBeat;
    bar = newBar;
    track = newTrack;
    renderedPad = ProjectStateService::isPad(beat) && projectState.isRenderedBeat(beat);

    for (auto& cell : cells)
        cell = { 0, 0, 0, false, 2 };
    if (ProjectStateService::isPad(beat))
        for (const auto& event : projectState.getBeatSlot(beat).tracks[(size_t) track])
        {
            // event.step counts from the start of the pattern: in bar 2, step 37 is column 5,
            // while step 50 gives 18 and is skipped. If two events share a step, the later one in
            // the list is shown.
            const int column = event.step - bar * 16;
            if (column >= 0 && column <= 15)
                cells[(size_t) column] = event;
        }
    repaint();
}

void StepParamsView::onDidSetProjectState() { reload(); }

void StepParamsView::onDidSetBeat(int changedBeat)
{
    // Reloads with the values already shown, so the view does not jump to another pad and a
    // running drag goes on: reload ends gestures when beat, bar or track differ.
    if (changedBeat == beat)
        reload(beat, bar, track);
}

void StepParamsView::onDidSetBeatTrack(int changedBeat, int changedTrack)
{
    if (changedBeat == beat && changedTrack == track)
        reload(beat, bar, track);
}

void StepParamsView::visibilityChanged()
{
    if (isVisible())
        reload();
}

std::vector<int> StepParamsView::selectedLaneIndices() const
{
    std::vector<int> lanes;
    for (int k = 0; k < 3; ++k)
        if (selectedLanes[(size_t) k])
            lanes.push_back(k);
    return lanes;
}

//==================================================================================================
void StepParamsView::makeEditFromMouse(juce::Point<float> position)
{
    const auto l = layout();
    const int column = l.columnAt(position.x);
    // Only hits have values to edit, so a drag across empty columns passes over them and creates
    // nothing.
    if (column < 0 || isEmptyCell(cells[(size_t) column]) || ! ProjectStateService::isPad(beat))
        return;
    const auto lane = laneOf(drawLane);
    const auto& hit = cells[(size_t) column];
    // drawLane is the lane of the press, so a drag that strays above or below it goes on editing
    // that lane, with the height held at 1 or 0.
    const auto target = laneDrawValue(lane, hit, l.heightInLane(drawLane, position.y), drawReset);
    // A value the hit already has is not written again. With drawAllBars it is, since the same
    // column in the other bars may hold another value.
    if (! target || (*target == laneCurrentValue(lane, hit) && ! drawAllBars))
        return;

    std::vector<int> steps;
    for (int s : stepAcrossLoopBars(projectState, beat, bar * 16 + column, drawAllBars))
        if (s >= 0 && s < kNumSteps)
            steps.push_back(s);
    // unique removes adjacent duplicates, so the sort must come first.
    std::sort(steps.begin(), steps.end());
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    if (steps.empty())
        return;
    StepSelection chosen;
    chosen[track] = std::move(steps);
    // The press opened the gesture's transaction; every write of the drag joins it.
    projectState.applyStepEdit({}, chosen, stepedit::makeLaneValueEdit(lane, *target), false, beat);
}

//==================================================================================================
void StepParamsView::mouseMove(const juce::MouseEvent& event)
{
    const auto l = layout();
    const int lane = l.laneAt(event.position.y);
    const int column = l.columnAt(event.position.x);
    if (lane != hoverLane || column != hoverColumn)
    {
        hoverLane = lane;
        hoverColumn = column;
        repaint();
    }
    const auto tip = event.position.x < lanecolumns::labelWidth && isLane(lane) ? helpText(laneHelpKeys[(size_t) lane])
                                                                                : juce::String();
    if (tip != getTooltip())
        setTooltip(tip);
}

void StepParamsView::mouseExit(const juce::MouseEvent&)
{
    setTooltip({});
    // Clearing hoverLane is enough: paintLane shows a readout for that lane alone, and the next
    // move over a lane differs from -1 and repaints.
    hoverLane = -1;
    repaint();
}

void StepParamsView::mouseDown(const juce::MouseEvent& event)
{
    const auto l = layout();
    const auto p = event.position;
    const bool popup = opensPopupMenu(event);

    if (p.x >= lanecolumns::labelWidth && StepParamsLayout::inStepRow(p.y))
    {
        // The row takes the press even when nothing may be drawn: in selection mode, on a rendered
        // pad or for a popup click.
        if (! selectionMode && ! renderedPad && ! popup && ProjectStateService::isPad(beat))
            stepDrag.press(projectState, track, bar * 16 + l.columnAt(p.x), event.mods.isCommandDown());
        return;
    }

    const int lane = l.laneAt(p.y);
    if (! isLane(lane))
        return;
    // Names are handled before the renderedPad test, so the lanes of a rendered pad can still be
    // selected although their values cannot be drawn.
    if (p.x < lanecolumns::labelWidth)
    {
        laneNameClick(event, lane);
        return;
    }
    if (selectionMode)
    {
        laneColumnClick(event, lane, l.columnAt(p.x));
        return;
    }
    if (renderedPad)
        return;

    drawing = true;
    // Reset and all-bars are read at the press and kept for the whole drag; letting go of a key
    // midway changes nothing.
    drawReset = popup || event.mods.isAltDown();
    drawAllBars = event.mods.isCommandDown();
    drawLane = lane;
    projectState.undoManager.beginNewTransaction(juce::String(drawReset ? "Reset " : "Draw ")
                                                 + laneUndoWords[(size_t) lane]);
    makeEditFromMouse(p);
}

void StepParamsView::laneNameClick(const juce::MouseEvent& event, int lane)
{
    if (opensPopupMenu(event))
    {
        // A popup click on a chosen lane keeps the selection, so the menu can act on several
        // lanes. On another lane, that lane is selected and reported before the menu is requested.
        if (! (selectionMode && selectedLanes[(size_t) lane]))
        {
            selectOnlyLane(lane);
            reportSelection(selection.onSelectionChanged);
        }
        if (selection.onSelectionMenuRequested)
            selection.onSelectionMenuRequested();
        return;
    }

    ClickSelection clicked;
    // Outside selection mode the old flags count as unset, so a click starts a fresh selection
    // instead of adding to an earlier one.
    for (bool flag : selectedLanes)
        clicked.flags.push_back(selectionMode && flag);
    clicked.anchor = selectionAnchor;
    clicked = applySelectionClick(std::move(clicked), lane, clickMode(event.mods));
    for (int k = 0; k < 3; ++k)
        selectedLanes[(size_t) k] = clicked.flags[(size_t) k];
    selectionAnchor = clicked.anchor;

    const bool any = std::any_of(selectedLanes.begin(), selectedLanes.end(), [](bool f) { return f; });
    reportSelection(any ? selection.onSelectionChanged : selection.onSelectionCleared);
    repaint();
}

void StepParamsView::laneColumnClick(const juce::MouseEvent& event, int lane, int column)
{
    if (opensPopupMenu(event))
    {
        if (! selectedLanes[(size_t) lane] || ! selection.getSelectedStepRange)
            return;
        const auto [first, end] = selection.getSelectedStepRange();
        const int step = bar * 16 + column;
        // The range excludes its end: in bar 1, column 3 is step 19 and lies inside a range of 16
        // to 20, while column 4 is step 20 and lies outside.
        if (first <= step && step < end && selection.onSelectionMenuRequested)
            selection.onSelectionMenuRequested();
        return;
    }
    // The pressed cell becomes the fixed corner that mouseDrag spans from; without a drag the
    // press selects one lane and one column.
    selectOnlyLane(lane);
    laneDragLane = lane;
    laneDragColumn = column;
    selectionDragPending = true;
    if (selection.onStepRangeDragged)
        selection.onStepRangeDragged(column, column);
    repaint();
}

void StepParamsView::selectOnlyLane(int lane)
{
    selectedLanes.fill(false);
    selectedLanes[(size_t) lane] = true;
    selectionAnchor = lane;
}

// Runs a selection callback without losing the anchor, from which the next Shift click extends.
// The callback may change selectionAnchor, so it is put back afterwards if selection mode is on;
// the mode is read after the call because the callback may switch it too.
void StepParamsView::reportSelection(const std::function<void()>& callback)
{
    const int anchor = selectionAnchor;
    if (callback)
        callback();
    if (selectionMode)
        selectionAnchor = anchor;
}

void StepParamsView::mouseDrag(const juce::MouseEvent& event)
{
    const auto l = layout();
    const auto p = event.position;
    if (stepDrag.anchorStep >= 0)
    {
        // x is held at the left edge of the columns, so a drag over the lane names keeps
        // addressing the column there.
        commitDrawSteps(stepDrag, bar * 16 + l.columnAt(std::max(p.x, lanecolumns::labelWidth)));
        return;
    }
    if (selectionDragPending && laneDragColumn >= 0)
    {
        // The lanes are set afresh from the pressed lane to the pointer's, so dragging back
        // shrinks the selection. Pressed in lane 0 with the pointer below the lanes, 0 to 2 are
        // chosen; back in lane 1, 0 and 1 remain.
        const int other = l.nearestLane(p.y);
        const int low = std::min(laneDragLane, other);
        const int high = std::max(laneDragLane, other);
        bool changed = false;
        for (int k = 0; k < 3; ++k)
        {
            const bool wanted = k >= low && k <= high;
            changed = changed || selectedLanes[(size_t) k] != wanted;
            selectedLanes[(size_t) k] = wanted;
        }
        if (changed)
            repaint();
        // A negative column counts as 0. The pressed column comes first, so the two ends may
        // arrive in descending order.
        if (selection.onStepRangeDragged)
            selection.onStepRangeDragged(laneDragColumn, std::max(l.columnAt(p.x), 0));
        return;
    }
    if (drawing)
        makeEditFromMouse(p);
}

void StepParamsView::mouseUp(const juce::MouseEvent&)
{
    if (stepDrag.anchorStep >= 0)
    {
        // The project refuses steps of a pad that got rendered audio since the press.
        stepDrag.commit();
        return;
    }
    laneDragColumn = -1;
    selectionDragPending = false;
    drawing = false;
}

//==================================================================================================
void StepParamsView::paint(juce::Graphics& g)
{
    paintStepRow(g);
    for (int k = 0; k < 3; ++k)
        paintLane(g, k);
    paintSelection(g);
}

void StepParamsView::paintStepRow(juce::Graphics& g)
{
    using theme::Palette;
    const auto l = layout();
    const float cellW = lanecolumns::cellWidth(l.width);
    for (int i = 0; i < 16; ++i)
    {
        const auto cell = l.stepCell(i);
        g.setColour(i % 4 == 0 ? Palette::laneGrid : Palette::surface);
        g.fillRoundedRectangle(cell, 3.0f);
        const auto& hit = cells[(size_t) i];
        if (isEmptyCell(hit))
            continue;

        const auto colour = Palette::laneAccentMuted.interpolatedWith(
            Palette::laneAccentBright, std::clamp((float) hit.velocity / 127.0f, 0.0f, 1.0f));
        // The offset counts in 24ths of a cell, so -12 in a cell 40 px wide moves the fill 20 px
        // left; the clip set below cuts off what leaves the cell.
        const float shift = (float) hit.offset / 24.0f * cellW;
        const juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(cell.getSmallestIntegerContainer());
        if (shift != 0.0f)
        {
            g.setColour(Palette::surface.interpolatedWith(colour, 0.4f));
            g.fillRoundedRectangle(cell, 3.0f);
        }
        g.setColour(colour);
        g.fillRoundedRectangle(cell.translated(shift, 0.0f), 3.0f);
        if (hit.ratchet)
        {
            const int n = std::clamp(hit.ratchetCount, 2, 4);
            g.setColour(Palette::textOnAccent.withAlpha((juce::uint8) 0x8C));
            for (int k = 1; k < n; ++k)
                g.fillRect(juce::Rectangle<float>(cell.getX() + shift + (float) k * cellW / (float) n - 0.75f, 4.0f,
                                                  1.5f, 20.0f));
        }
    }
}

void StepParamsView::paintLane(juce::Graphics& g, int lane)
{
    using theme::Palette;
    if (! isLane(lane))
        return;
    const auto l = layout();
    const float top = l.laneTop(lane);
    const float height = l.laneHeight();
    const float bottom = top + height;
    const float cellW = lanecolumns::cellWidth(l.width);

    const bool chosen = selectionMode && selectedLanes[(size_t) lane];
    g.setColour(chosen ? Palette::accent : Palette::textSecondary);
    g.setFont(chosen ? theme::Fonts::semiBold(13.0f) : theme::Fonts::regular(13.0f));
    g.drawText(laneLabels[(size_t) lane], juce::Rectangle<float>(24.0f, top + height / 2.0f - 9.0f, 99.0f, 18.0f),
               juce::Justification::centredLeft, true);

    if (hoverLane == lane && hoverColumn >= 0 && hoverColumn < 16 && ! isEmptyCell(cells[(size_t) hoverColumn]))
    {
        const auto& hit = cells[(size_t) hoverColumn];
        juce::String value;
        if (lane == 0)
            value = juce::String(hit.velocity);
        else if (lane == 2)
            value = hit.ratchet ? "x" + juce::String(std::clamp(hit.ratchetCount, 2, 4)) : juce::String("none");
        g.setColour(Palette::textMuted);
        g.setFont(theme::Fonts::regular(11.0f));
        g.drawText(value, juce::Rectangle<float>(24.0f, top + height / 2.0f + 9.0f, 103.0f, 12.0f),
                   juce::Justification::centredLeft, true);
    }

    // 0x66 is 40 % of full alpha and dims the values of a rendered pad, which mouseDown does not
    // let the user draw.
    const auto alpha = (juce::uint8)(renderedPad ? 0x66 : 0xFF);
    for (int i = 0; i < 16; ++i)
    {
        const auto body = l.laneCell(lane, i);
        const auto& hit = cells[(size_t) i];
        const bool empty = isEmptyCell(hit);
        g.setColour(empty ? Palette::surface : Palette::surfaceRaised);
        g.fillRoundedRectangle(body, 3.0f);
        const float x = body.getX();
        if (! empty && lane == 2)
        {
            const int n = hit.ratchet ? std::clamp(hit.ratchetCount, 2, 4) : 1;
            // Leaves room for four blocks: a 2 px margin at each end and three 2 px gaps make up
            // the 10. At a height of 106 a block is 24 high, and the top edge of the fourth lies
            // 104 above the bottom.
            const float block = (height - 10.0f) / 4.0f;
            for (int m = 0; m < n; ++m)
            {
                g.setColour((m == 0 ? Palette::laneAccentMuted : Palette::laneAccent).withAlpha(alpha));
                g.fillRoundedRectangle(x + 2.0f, bottom - 2.0f - (float) (m + 1) * block - 2.0f * (float) m,
                                       cellW - 4.0f, block, 2.0f);
            }
        }
        else if (! empty && lane == 1 && hit.ratchet)
        {
            // A flat line replaces the bar because laneDrawValue refuses timing edits on a
            // ratcheted hit.
            g.setColour(Palette::textMuted.withAlpha((juce::uint8) 0x99));
            g.fillRect(juce::Rectangle<float>(x + 4.0f, bottom - 4.0f, cellW - 8.0f, 1.5f));
        }
        else if (! empty)
        {
            // A velocity of 127 or an offset of 20 fills the lane; an offset of 10 in a lane 100
            // px high gives a bar of 50. The 2 px minimum below keeps a hit with offset 0 visible.
            const float v = lane == 0 ? (float) hit.velocity / 127.0f : (float) hit.offset / 20.0f;
            const float level = std::max(v * height, 2.0f);
            g.setColour(Palette::laneAccent.withAlpha(alpha));
            g.fillRoundedRectangle(x, bottom - level, cellW, level, 2.0f);
        }
        if (i == playheadStep)
        {
            g.setColour(Palette::textPrimary);
            g.drawRoundedRectangle(x + 0.5f, top + 0.5f, std::max(cellW - 1.0f, 0.0f), std::max(height - 1.0f, 0.0f),
                                   3.0f, 1.5f);
        }
    }
}

void StepParamsView::paintSelection(juce::Graphics& g)
{
    const auto lanes = selectedLaneIndices();
    if (! selectionMode || ! selection.getSelectedStepRange || lanes.empty())
        return;
    const auto l = layout();
    std::vector<std::pair<float, float>> bands;
    for (int k : lanes)
        bands.emplace_back(l.laneTop(k), l.laneHeight());
    paintLaneSelection(g, l.width, bands, bar, selection.getSelectedStepRange());
}
} // namespace quillon
