// The beat editor's selection: its mode, track-name clicks, the marquee and the step range.
#include "ui/beateditor/BeatEditorContainerView.h"

#include <algorithm>

#include "model/ClickSelection.h"

namespace quillon
{
// Brings the button, overview, rows and lane views to the same mode, whoever asks for it. Turning
// it on also selects something on the shown tab if nothing is selected there: all tracks on STEP,
// one parameter on LOCK, all rows on FX, the first lane on PARAM. Turning it off clears the
// selections of all tabs and the step range.
void BeatEditorContainerView::setSelectionMode(bool on)
{
    isChangingSelectionMode = true;
    regionModeButton.setToggleState(on, juce::dontSendNotification);
    const auto tab = getShownTab();

    // Repeating the current mode skips this block, so a second call with true keeps the step
    // range. Leaving the mode drops it.
    if ((on ? 1 : 0) != bottomPanel.regionMode)
    {
        bottomPanel.regionMode = on ? 1 : 0;
        if (! on)
            clearStepRange();
        bottomPanel.repaint();
    }

    if (tab == BeatEditorTab::fx || tab == BeatEditorTab::lock)
        projectState.keepOneTrackSelected = false;
    else
    {
        // True just for the STEP tab. PARAM reaches this branch too but leaves the flag off, so no
        // tracks get selected on its behalf.
        projectState.keepOneTrackSelected = on && tab != BeatEditorTab::param;
        if (projectState.keepOneTrackSelected && projectState.countSelectedTracks() == 0)
            for (int t = 0; t < kNumTracks; ++t)
                projectState.setTrackSelected(t, true);
    }
    if (! on)
    {
        projectState.keepOneTrackSelected = false;
        for (int t = 0; t < kNumTracks; ++t)
            projectState.setTrackSelected(t, false);
    }

    for (auto& row : rows)
        row->isSelectionMode = on;

    if (stepLocksView.selectionMode != on)
    {
        // A mode change abandons a drag that has begun in the lanes, along with its anchor; the FX
        // and PARAM views below are treated alike.
        stepLocksView.setSelectionMode(on);
        stepLocksView.selectionDragPending = false;
        stepLocksView.selectionAnchor = -1;
        stepLocksView.repaint();
    }
    // Reads the lock view's mode, so it must follow the update above. Motions are available on a
    // pad that isn't rendered, while no selection is being made.
    motionsButton.setEnabled(! projectState.isRenderedBeat(currentPad()) && ! stepLocksView.selectionMode);
    if (on && tab == BeatEditorTab::lock && ! stepLocksView.hasSelectedParameter())
    {
        const int zoomed = stepLocksView.zoomedParameter;
        // A zoomed lane is preferred as the first selection, otherwise the parameter in the first
        // lane. The clamp keeps the index inside the selection array.
        const int parameter = zoomed >= 0 ? zoomed : stepLocksView.laneParameters[0];
        stepLocksView.selectedParameters[(size_t) std::clamp(parameter, 0, kNumLockParameters - 1)] = true;
        stepLocksView.repaint();
    }
    if (! on && stepLocksView.hasSelectedParameter())
    {
        stepLocksView.selectedParameters.fill(false);
        stepLocksView.repaint();
    }

    if (fxView.selectionMode != on)
    {
        fxView.selectionMode = on;
        fxView.isDragging = false;
        fxView.rangeRow = -1;
        fxView.repaint();
    }
    const bool anyRow = std::any_of(fxView.selectedRows.begin(), fxView.selectedRows.end(), [](bool r) { return r; });
    if (on && tab == BeatEditorTab::fx && ! anyRow)
    {
        fxView.selectedRows.fill(true);
        fxView.repaint();
    }
    if (! on)
    {
        fxView.selectedRows.fill(false);
        fxView.repaint();
    }

    if (stepParamsView.selectionMode != on)
    {
        stepParamsView.selectionMode = on;
        stepParamsView.selectionDragPending = false;
        stepParamsView.selectionAnchor = -1;
        stepParamsView.repaint();
    }
    const auto& lanes = stepParamsView.selectedLanes;
    // Computed once for both tests below. The first changes the lanes only when on is true and the
    // second needs it false, so the value can't be out of date.
    const bool anyLane = std::any_of(lanes.begin(), lanes.end(), [](bool l) { return l; });
    if (on && tab == BeatEditorTab::param && ! anyLane)
    {
        stepParamsView.selectedLanes = { true, false, false };
        stepParamsView.repaint();
    }
    if (! on && anyLane)
    {
        stepParamsView.selectedLanes.fill(false);
        stepParamsView.repaint();
    }

    isChangingSelectionMode = false;
    repaint();
    updateUnmuteAllButton();
}

void BeatEditorContainerView::updateUnmuteAllButton()
{
    if (getShownTab() != BeatEditorTab::step)
        return;
    // Offered when at least one track is muted and solo mode is off, the same condition under
    // which unmuteAll acts.
    unmuteAllButton.setVisible(! projectState.isInSoloMode() && ! projectState.getMutedTracks().empty());
}

// Just repaints; the tracks and the step range stay as they are. setSelectionMode(false) is what
// drops them.
void BeatEditorContainerView::clearSelection() { repaint(); }

std::pair<int, int> BeatEditorContainerView::getSelectedStepRange() const
{
    // A negative start means no range, and the whole pad of 8 bars by 16 steps counts as selected.
    // The end is exclusive.
    if (bottomPanel.regionStart < 0)
        return { 0, 128 };
    return { bottomPanel.regionStart, bottomPanel.regionEnd };
}

void BeatEditorContainerView::onStepRangeDragged(int columnA, int columnB)
{
    const int bar = projectState.getSelectedBeatEditorBar();
    // Turns columns of the shown bar into steps of the pad, in either drag direction. On bar 2,
    // columns 9 and 4 give first = 36 and last = 41, stored as 36 to 42. The clamps hold the end
    // at 128 or below.
    const int first = std::clamp(bar * 16 + std::min(columnA, columnB), 0, 127);
    setStepRange(first, std::clamp(bar * 16 + std::max(columnA, columnB), first, 127) + 1);
}

void BeatEditorContainerView::setStepRange(int first, int end)
{
    // Set before the early return, so an identical range still gets tied to the current pad.
    bottomPanel.regionBeat = currentPad();
    if (first == bottomPanel.regionStart && end == bottomPanel.regionEnd)
        return;
    bottomPanel.regionStart = first;
    bottomPanel.regionEnd = end;
    bottomPanel.repaint();
    if (bottomPanel.onRegionChanged)
        bottomPanel.onRegionChanged();
}

void BeatEditorContainerView::clearStepRange()
{
    if (bottomPanel.regionStart < 0)
        return;
    bottomPanel.regionStart = bottomPanel.regionEnd = bottomPanel.regionBeat = -1;
    bottomPanel.repaint();
    if (bottomPanel.onRegionChanged)
        bottomPanel.onRegionChanged();
}

void BeatEditorContainerView::onLaneSelectionChanged()
{
    // Selecting lanes switches the mode on by itself. The step range is then dropped, so the lane
    // selection applies to the whole pad.
    if (! regionModeButton.getToggleState())
        setSelectionMode(true);
    clearStepRange();
}

void BeatEditorContainerView::onDidClickTrack(int track, juce::ModifierKeys modifiers)
{
    const bool mode = regionModeButton.getToggleState();
    ClickSelection selection;
    // The flags are in row order, top to bottom. With the mode off they all start false, so tracks
    // left selected earlier don't join in.
    for (auto& row : rows)
        selection.flags.push_back(mode && projectState.isTrackSelected(row->track));
    selection.anchor = trackClickAnchor;
    // Turns the track into its row: with twelve tracks, track 11 becomes row 0. The anchor kept
    // between clicks is in the same row terms.
    const int clicked = kNumTracks - 1 - track;
    const int clickMode = modifiers.isShiftDown() ? rangeClick : modifiers.isCommandDown() ? toggleClick : plainClick;
    selection = applySelectionClick(std::move(selection), clicked, clickMode);
    trackClickAnchor = selection.anchor;

    // A click that leaves nothing selected ends the mode instead of keeping it on with an empty
    // selection.
    if (std::none_of(selection.flags.begin(), selection.flags.end(), [](bool f) { return f; }))
    {
        setSelectionMode(false);
        return;
    }
    // New tracks are selected before old ones are dropped, so the selection is never empty in
    // between. Unchanged tracks are skipped.
    for (size_t i = 0; i < rows.size(); ++i)
        if (selection.flags[i] && ! projectState.isTrackSelected(rows[i]->track))
            projectState.setTrackSelected(rows[i]->track, true);
    for (size_t i = 0; i < rows.size(); ++i)
        if (! selection.flags[i] && projectState.isTrackSelected(rows[i]->track))
            projectState.setTrackSelected(rows[i]->track, false);
}

void BeatEditorContainerView::onDidRightClickTrack(int track)
{
    // A right click inside the selection keeps it, so the menu acts on all selected tracks; one
    // outside replaces it with the clicked track.
    if (! projectState.isTrackSelected(track))
        projectState.selectOnlyTrack(track);
    showSelectionMenu();
}

void BeatEditorContainerView::onDidRightClickStep(int track, int step)
{
    if (! regionModeButton.getToggleState() || ! projectState.isTrackSelected(track))
        return;
    const auto [first, end] = getSelectedStepRange();
    if (step >= first && step < end)
        showSelectionMenu();
}

// The corners may come in any order. On bar 1, rows 5 and 2 with columns 12 and 3 select rows 2 to
// 5 and steps 19 to 28, stored as 19 to 29. As in onDidClickTrack, selecting comes before
// deselecting.
void BeatEditorContainerView::applyMarquee(int rowA, int columnA, int rowB, int columnB)
{
    const int top = std::clamp(std::min(rowA, rowB), 0, kNumTracks - 1);
    const int bottom = std::clamp(std::max(rowA, rowB), 0, kNumTracks - 1);
    for (int i = top; i <= bottom; ++i)
        if (! projectState.isTrackSelected(rows[(size_t) i]->track))
            projectState.setTrackSelected(rows[(size_t) i]->track, true);
    for (int i = 0; i < kNumTracks; ++i)
        if ((i < top || i > bottom) && projectState.isTrackSelected(rows[(size_t) i]->track))
            projectState.setTrackSelected(rows[(size_t) i]->track, false);

    const int bar = projectState.getSelectedBeatEditorBar();
    const int first = std::clamp(bar * 16 + std::min(columnA, columnB), 0, 127);
    setStepRange(first, std::max(std::min(bar * 16 + std::max(columnA, columnB), 127), first) + 1);
    // setStepRange is silent when the range is unchanged, but the rows may still have changed, so
    // the outline is redrawn here.
    repaint();
}

// The handler is declared after the rows in the container and so is destroyed first, while the
// buttons it must leave still exist.
BeatEditorContainerView::StepMarqueeHandler::~StepMarqueeHandler()
{
    for (auto& row : owner.rows)
        if (row != nullptr)
            for (auto& button : row->stepButtons)
                button->removeMouseListener(this);
}

namespace
{
// The row and column under a point in container coordinates, clamped to the grid.
std::pair<int, int> cellAt(BeatEditorContainerView& owner, juce::Point<int> point)
{
    int row = kNumTracks - 1;
    // Picks the first row whose bottom lies below the point. A point above the grid gives row 0,
    // one in a gap between rows gives the lower row, and one below the grid keeps the last row set
    // above.
    for (int i = 0; i < kNumTracks; ++i)
        if (owner.rows[(size_t) i]->getBottom() > point.y)
        {
            row = i;
            break;
        }
    // Columns are measured on the top row alone, which relies on all rows having the same size and
    // horizontal position.
    auto& top = *owner.rows[0];
    int column = (int) top.stepButtons.size() - 1;
    for (int c = 0; c < (int) top.stepButtons.size(); ++c)
    {
        auto& button = *top.stepButtons[(size_t) c];
        if (owner.getLocalArea(&button, button.getLocalBounds()).getRight() > point.x)
        {
            column = c;
            break;
        }
    }
    return { row, column };
}
} // namespace

void BeatEditorContainerView::StepMarqueeHandler::mouseDown(const juce::MouseEvent& event)
{
    // -1 means no marquee is running. A popup click, or a press with the mode off, leaves it so,
    // and mouseDrag then ignores the rest of that gesture.
    anchorRow = -1;
    if (event.mods.isPopupMenu() || ! owner.regionModeButton.getToggleState())
        return;
    // The event arrives in the coordinates of the pressed button, so it is converted to the
    // container's before the lookup.
    const auto [row, column] = cellAt(owner, event.getEventRelativeTo(&owner).getPosition());
    anchorRow = row;
    anchorColumn = column;
    // A press without a drag already selects the single cell under it.
    owner.applyMarquee(anchorRow, anchorColumn, anchorRow, anchorColumn);
}

void BeatEditorContainerView::StepMarqueeHandler::mouseDrag(const juce::MouseEvent& event)
{
    if (anchorRow < 0)
        return;
    // JUCE keeps sending drag events to the button that was pressed, even when the pointer is over
    // others, so the cell is looked up afresh. The anchor stays put, which lets the rectangle
    // shrink as well as grow.
    const auto [row, column] = cellAt(owner, event.getEventRelativeTo(&owner).getPosition());
    owner.applyMarquee(anchorRow, anchorColumn, row, column);
}

void BeatEditorContainerView::StepMarqueeHandler::mouseUp(const juce::MouseEvent&) { anchorRow = -1; }
} // namespace quillon
