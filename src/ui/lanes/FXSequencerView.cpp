/*
 * Draws the four FX rows with the sixteen steps of one bar and turns mouse input into row
 * settings, row and range selections, and step edits. It paints from local copies of the pad's
 * lanes, the rack and the held rows, which reload() refreshes when the service reports a change or
 * the view becomes visible. A step gesture edits the lane copy directly while the mouse is down;
 * on release only the steps that differ from the copy taken at the press are committed. In
 * selection mode, presses on cells select rows and a step range instead of editing.
 */
#include "ui/lanes/FXSequencerView.h"

#include <algorithm>
#include <cmath>

#include "model/ClickSelection.h"
#include "model/HeldToggle.h"
#include "model/Keys.h"
#include "model/LoopBarSteps.h"
#include "ui/lanes/DropdownArrow.h"
#include "ui/lanes/FXRowSettings.h"
#include "ui/lanes/FXStepGesture.h"
#include "ui/lanes/LaneColumns.h"
#include "ui/lanes/LaneSelectionPainting.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/PinIcon.h"
#include "ui/shell/widgets/ClickRules.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
namespace
{
bool isRow(int row) { return row >= 0 && row < kNumFXRows; }

int clickMode(const juce::ModifierKeys& mods)
{
    // Shift wins when both modifiers are down, so Shift+Command is a range click.
    return mods.isShiftDown() ? rangeClick : mods.isCommandDown() ? toggleClick : plainClick;
}

const char* helpKeyFor(FXRowArea area, bool held)
{
    switch (area)
    {
        case FXRowArea::hold: return held ? "fx.hold.on" : "fx.hold";
        case FXRowArea::dot: return "fx.dot";
        case FXRowArea::pick: return "fx.pick";
        case FXRowArea::name: return "fx.name";
        case FXRowArea::cells:
        case FXRowArea::none: break;
    }
    return nullptr;
}
} // namespace

FXSequencerView::FXSequencerView(ProjectStateService& projectState) : service(projectState), holdIcon(theme::pinIconSvg)
{
    // Only the rack is read here; the lanes and held rows are filled by the first reload().
    service.readFXRack(rack);
    service.addListener(this);
}

// The service is used here as well, so it must outlive the view.
FXSequencerView::~FXSequencerView() { service.removeListener(this); }

//==================================================================================================
void FXSequencerView::reload() { reload(service.getSelectedBeat(), service.getSelectedBeatEditorBar()); }

// Replaces the copies for the given pad and bar and abandons a running step gesture: with
// isDragging cleared, the coming mouseUp commits nothing. The current row, the row presets and the
// row selection are kept.
void FXSequencerView::reload(int newBeat, int newBar)
{
    beat = newBeat;
    bar = newBar;
    service.readBeatFXLanes(fxRows, beat);
    service.readFXRack(rack);
    heldRows = service.getHeldFXRows();
    hoveredHoldRow = -1;
    // isPad comes first, so isRenderedBeat is not asked about a beat that is no pad.
    renderedPad = ProjectStateService::isPad(beat) && service.isRenderedBeat(beat);
    isDragging = false;
    repaint();
}

void FXSequencerView::onDidSetProjectState() { reload(); }

// With pad 5 shown, a change to pad 3 is ignored, while 5 or -1 reloads. During a step gesture
// even those are skipped, whereas a new project state or a held-row change does reload and so ends
// the gesture.
void FXSequencerView::onDidChangeBeatFX(int changedBeat)
{
    // The gesture's own copy must not be replaced under the pointer; a rack change (-1) always counts.
    if (isDragging || (changedBeat >= 0 && changedBeat != beat))
        return;
    reload();
}

void FXSequencerView::onDidChangeHeld() { reload(); }

void FXSequencerView::visibilityChanged()
{
    if (isVisible())
        reload();
}

//==================================================================================================
void FXSequencerView::focusRow(int row)
{
    if (! isRow(row))
        return;
    currentRow = row;
    repaint();
    // Passes the row's preset along, so the listener can open that row and preset together.
    if (onRowFocused)
        onRowFocused(row, rowPreset[(size_t) row]);
}

void FXSequencerView::setRowPreset(int row, int preset)
{
    if (! isRow(row))
        return;
    // This is the preset the next step gesture paints with; steps already placed keep theirs.
    // Out-of-range values are clamped, so 7 becomes 3.
    rowPreset[(size_t) row] = std::clamp(preset, 0, 3);
    repaint();
}

void FXSequencerView::selectRowPreset(int row, int preset)
{
    if (! isRow(row))
        return;
    // Sets the row without calling onRowFocused, so a listener that answers that callback by
    // calling this method does not start a loop.
    currentRow = row;
    setRowPreset(row, preset);
}

std::vector<int> FXSequencerView::selectedRowIndices() const
{
    std::vector<int> rows;
    for (int r = 0; r < kNumFXRows; ++r)
        if (selectedRows[(size_t) r])
            rows.push_back(r);
    return rows;
}

int FXSequencerView::digitAt(int row, int step) const
{
    // Positions outside the lanes read as 0, the same as an empty step, so callers need no bounds
    // check of their own.
    if (! isRow(row) || step < 0 || step >= kNumSteps)
        return 0;
    return fxsteps::storedDigit(fxRows[(size_t) row][(size_t) step]);
}

//==================================================================================================
void FXSequencerView::showEffectMenu(ProjectStateService& service, int row, juce::Component& target,
                                     juce::Rectangle<int> area)
{
    // Read from the project at this moment, not from a view's copy, so the ticks and disabled
    // items match the current rack.
    FXRackSettings current;
    service.readFXRack(current);
    const auto menu = fxrowsettings::makeEffectMenu(current, row);
    const auto options =
        juce::PopupMenu::Options().withTargetComponent(&target).withTargetScreenArea(target.localAreaToGlobal(area));
    // The menu answers later, when the target component or the service may already be gone. The
    // callback therefore holds both weakly and drops the answer if either has vanished.
    showThemedMenuAsync(menu, options,
                        [weakService = juce::WeakReference<ProjectStateService>(&service),
                         weakTarget = juce::Component::SafePointer<juce::Component>(&target), row](int id) {
                            if (id <= 0 || weakTarget == nullptr || weakService.get() == nullptr)
                                return;
                            fxrowsettings::chooseEffect(*weakService.get(), row, id);
                        });
}

void FXSequencerView::setRowOn(ProjectStateService& service, int row, bool on)
{
    fxrowsettings::setRowOn(service, row, on);
}

//==================================================================================================
void FXSequencerView::mouseMove(const juce::MouseEvent& event)
{
    const auto l = layout();
    const auto area = l.areaAt(event.position);
    const int row = l.rowAt(event.position.y);
    // rowAt may return a row outside 0..3 here, so isRow has to come before the index into
    // heldRows.
    const auto* key = helpKeyFor(area, isRow(row) && heldRows[(size_t) row]);
    const auto tip = key != nullptr ? helpText(key) : juce::String();
    if (tip != getTooltip())
        setTooltip(tip);

    const int hovered = area == FXRowArea::hold ? row : -1;
    if (hovered != hoveredHoldRow)
    {
        hoveredHoldRow = hovered;
        repaint();
    }
}

void FXSequencerView::mouseExit(const juce::MouseEvent&)
{
    if (getTooltip().isNotEmpty())
        setTooltip({});
    if (hoveredHoldRow != -1)
    {
        hoveredHoldRow = -1;
        repaint();
    }
}

void FXSequencerView::mouseDown(const juce::MouseEvent& event)
{
    const auto l = layout();
    const int row = l.rowAt(event.position.y);
    // Guards the array accesses below. The dot and the hold pin act without making their row
    // current; clicks on the label do make it current.
    if (! isRow(row))
        return;
    switch (l.areaAt(event.position))
    {
        case FXRowArea::dot: setRowOn(service, row, ! rack.rowOn[(size_t) row]); return;
        case FXRowArea::hold: toggleHeld(service, keys::HeldFXRows, row, kNumFXRows, ! heldRows[(size_t) row]); return;
        case FXRowArea::pick:
        case FXRowArea::name: labelClick(event, row); return;
        case FXRowArea::cells: cellClick(event, row, l.columnAt(event.position.x)); return;
        case FXRowArea::none: return;
    }
}

void FXSequencerView::labelClick(const juce::MouseEvent& event, int row)
{
    // Must be taken before focusRow overwrites currentRow, because the test for a first click
    // further down compares against it.
    const int previousRow = currentRow;
    focusRow(row);

    const auto l = layout();
    const auto menuArea = juce::Rectangle<int>(0, juce::roundToInt(l.rowTop(row)), (int) lanecolumns::labelWidth,
                                               juce::roundToInt(l.rowHeight()));
    const bool popup = opensPopupMenu(event);
    // The arrow opens the effect menu in either mode. A popup click elsewhere on the label does so
    // only outside selection mode, where it has no selection menu to open.
    if (l.areaAt(event.position) == FXRowArea::pick || (popup && ! selectionMode))
    {
        showEffectMenu(service, row, *this, menuArea);
        return;
    }
    if (popup)
    {
        // A popup click on an unselected row first makes it the whole selection, so the menu
        // applies to the row under the pointer. On a row already selected, the selection stays as
        // it is.
        if (! selectedRows[(size_t) row])
        {
            selectedRows.fill(false);
            selectedRows[(size_t) row] = true;
            selectionAnchor = row;
            repaint();
        }
        if (selection.onSelectionMenuRequested)
            selection.onSelectionMenuRequested();
        return;
    }
    const auto& mods = event.mods;
    // With row 0 current, a plain click on row 2 stops here and a second one selects it; with
    // Shift or Command held the first click already selects.
    if (! selectionMode && row != previousRow && ! mods.isShiftDown() && ! mods.isCommandDown())
        return; // the first click on another row only makes it the current row

    ClickSelection clicked;
    // Outside selection mode the flags start out false, so rows left over from an earlier
    // selection do not join the new one. There is one flag per row, which the loop that copies
    // them back relies on.
    for (bool flag : selectedRows)
        clicked.flags.push_back(selectionMode && flag);
    clicked.anchor = selectionAnchor;
    clicked = applySelectionClick(std::move(clicked), row, clickMode(mods));
    for (int r = 0; r < kNumFXRows; ++r)
        selectedRows[(size_t) r] = clicked.flags[(size_t) r];
    selectionAnchor = clicked.anchor;
    repaint();

    // A toggle click can remove the last selected row, and the owner is then told that the
    // selection is cleared, not changed.
    const bool any = std::any_of(selectedRows.begin(), selectedRows.end(), [](bool f) { return f; });
    if (any && selection.onSelectionChanged)
        selection.onSelectionChanged();
    else if (! any && selection.onSelectionCleared)
        selection.onSelectionCleared();
}

void FXSequencerView::cellClick(const juce::MouseEvent& event, int row, int column)
{
    // Columns count within the shown bar, steps across the whole pad: bar 2, column 5 is step 37.
    const int step = bar * 16 + column;
    const bool popup = opensPopupMenu(event);
    if (selectionMode)
    {
        if (popup)
        {
            if (! selectedRows[(size_t) row] || ! selection.getSelectedStepRange)
                return;
            const auto [first, end] = selection.getSelectedStepRange();
            // The end of the range is exclusive: with 16 to 20, steps 16..19 open the menu and
            // step 20 does not.
            if (first <= step && step < end && selection.onSelectionMenuRequested)
                selection.onSelectionMenuRequested();
            return;
        }
        // A rangeRow of 0 or more tells mouseDrag that a range is being dragged; mouseUp sets it
        // back to -1.
        rangeRow = row;
        rangeAnchorColumn = column;
        selectRowRange(row, column);
        return;
    }
    if (renderedPad)
        return;

    // Stored digits are preset index + 1, with 0 for empty: preset 2 on an empty step writes 3. A
    // popup click, or a press on a filled step, writes 0.
    const int value = popup || digitAt(row, step) != 0 ? 0 : rowPreset[(size_t) row] + 1;
    isDragging = true;
    dragRow = row;
    dragErases = popup;
    lastDragStep = step;
    // Read once at the press, so letting go of Command halfway does not change which bars the
    // gesture reaches.
    dragAcrossLoopBars = event.mods.isCommandDown();
    // Has to be copied before the first setStep below, or the pressed step would be missing from
    // the differences committed on release.
    dragStartRows = fxRows;
    fxsteps::setStep(fxRows[(size_t) row], step, value,
                     [this](int s) { return stepAcrossLoopBars(service, beat, s, dragAcrossLoopBars); });
    // Also supplies the repaint that shows the pressed step.
    focusRow(row);
}

void FXSequencerView::mouseDrag(const juce::MouseEvent& event)
{
    const auto l = layout();
    if (rangeRow >= 0)
    {
        // A range dragged above or below the rows holds on to the edge row, and one dragged left
        // of the cells holds on to column 0.
        const int row = std::clamp(l.rowAt(event.position.y), 0, kNumFXRows - 1);
        selectRowRange(row, std::max(l.columnAt(event.position.x), 0));
        return;
    }
    if (! isDragging)
        return;
    const int column = l.columnAt(event.position.x);
    // Over the label column the gesture only pauses: lastDragStep is kept, so it goes on from
    // there when the pointer returns to the cells.
    if (column < 0)
        return;
    const int step = bar * 16 + column;
    if (step == lastDragStep)
        return;
    // The walk starts from the last step handled, as the pointer can jump several cells between
    // two events. The row stays dragRow, however far the pointer moves up or down.
    const bool changed =
        fxsteps::walk(fxRows[(size_t) dragRow], lastDragStep, step, rowPreset[(size_t) dragRow] + 1, dragErases,
                      [this](int s) { return stepAcrossLoopBars(service, beat, s, dragAcrossLoopBars); });
    lastDragStep = step;
    if (changed)
        repaint();
}

void FXSequencerView::mouseUp(const juce::MouseEvent&)
{
    rangeRow = -1;
    // False as well when a reload has abandoned the gesture since the press; nothing is written
    // then.
    if (isDragging)
        finishStepGesture();
}

void FXSequencerView::finishStepGesture()
{
    // Cleared before the commit, because onDidChangeBeatFX ignores notifications while it is set
    // and the reload after the write would be lost.
    isDragging = false;
    if (! isRow(dragRow))
        return;
    const auto changes = fxsteps::changedSteps(dragStartRows[(size_t) dragRow], fxRows[(size_t) dragRow]);
    // A write reloads the rows through its notification; otherwise the copy may hold an edit the
    // project refused (the pad got rendered audio meanwhile), which must not stay on screen.
    if (! fxsteps::commit(service, beat, dragRow, changes) && ! changes.empty())
        reload(beat, bar);
}

void FXSequencerView::selectRowRange(int row, int column)
{
    // The drag may run upwards: starting at row 3 and now at row 1, it selects rows 1..3 and
    // deselects row 0.
    const int low = std::clamp(std::min(rangeRow, row), 0, kNumFXRows - 1);
    const int high = std::clamp(std::max(rangeRow, row), 0, kNumFXRows - 1);
    for (int r = 0; r < kNumFXRows; ++r)
        selectedRows[(size_t) r] = r >= low && r <= high;
    repaint();
    // Both values are columns of the shown bar, and the anchor may be the larger one when the drag
    // runs to the left.
    if (selection.onStepRangeDragged)
        selection.onStepRangeDragged(rangeAnchorColumn, column);
}

//==================================================================================================
void FXSequencerView::paint(juce::Graphics& g)
{
    for (int r = 0; r < kNumFXRows; ++r)
        paintRow(g, r);
    paintSelection(g);
}

void FXSequencerView::paintRow(juce::Graphics& g, int row)
{
    using theme::Palette;
    if (! isRow(row))
        return;
    const auto l = layout();
    const float top = l.rowTop(row);
    const float h = l.rowHeight();
    const float cy = l.rowCentre(row);
    const bool current = row == currentRow;
    const bool on = rack.rowOn[(size_t) row];
    const bool held = heldRows[(size_t) row];

    if (current)
    {
        g.setColour(Palette::surface);
        g.fillRoundedRectangle(0.0f, top, 125.0f, h, 6.0f);
    }

    if (on)
    {
        g.setColour(Palette::accent);
        g.fillEllipse(4.0f, cy - 6.0f, 12.0f, 12.0f);
    }
    else
    {
        g.setColour(Palette::textMuted);
        // Inset by half the line width, so the ring has the same outer edge as the filled dot, x 4
        // to 16.
        g.drawEllipse(4.5f, cy - 5.5f, 11.0f, 11.0f, 1.0f);
    }

    g.setFont(current ? theme::Fonts::semiBold(13.0f) : theme::Fonts::regular(13.0f));
    g.setColour(current ? Palette::accent : Palette::textSecondary);
    // Ends at x 83, just short of the hold pin's box at 84; longer names are cut with an ellipsis.
    g.drawText(fxrowsettings::effectName(rack.rowEffect[(size_t) row]), juce::Rectangle<float>(24.0f, top, 59.0f, h),
               juce::Justification::centredLeft, true);

    if (held)
    {
        g.setColour(Palette::accentSoft);
        g.fillRoundedRectangle(84.0f, cy - 9.0f, 18.0f, 18.0f, 4.0f);
        g.setColour(Palette::accent);
        g.drawRoundedRectangle(84.5f, cy - 8.5f, 17.0f, 17.0f, 4.0f, 1.0f);
    }
    const auto pinColour = held                    ? Palette::accentText
                           : hoveredHoldRow == row ? Palette::textPrimary
                                                   : Palette::textMuted;
    holdIcon.draw(g, pinColour, { 86.0f, cy - 7.0f, 14.0f, 14.0f });

    drawDropdownArrow(g, current ? Palette::textSecondary : Palette::textMuted, { 105.0f, cy - 3.0f });

    // The two dimmings multiply: a row that is off on a rendered pad gets 0.35 * 0.4 = 0.14, an
    // alpha byte of 36. They apply to filled steps and their letters, not to the empty grid.
    const float alpha = (on ? 1.0f : 0.35f) * (renderedPad ? 0.4f : 1.0f);
    const auto alphaByte = (juce::uint8) juce::roundToInt(alpha * 255.0f);
    const float c = lanecolumns::cellWidth(l.width);
    for (int k = 0; k < 16; ++k)
    {
        const int step = bar * 16 + k;
        const int digit = digitAt(row, step);
        const auto cell = l.cell(row, k);
        g.setColour(k % 4 == 0 ? Palette::laneGrid : Palette::surface);
        g.fillRoundedRectangle(cell, 3.0f);
        if (digit != 0)
        {
            // The colour index is capped at 3, so a digit above 4 would take the last colour
            // instead of reading past the four.
            const auto colour = Palette::fxRowColours[(size_t) std::min(digit - 1, 3)].withAlpha(alphaByte);
            g.setColour(colour);
            g.fillRoundedRectangle(cell, 3.0f);
            // Equal neighbours are joined by a bar between their centres, which bridges the gap
            // between the cells. The next pass paints over its right half. Column 15 is left out
            // because its neighbour belongs to the next bar.
            if (k < 15 && digitAt(row, step + 1) == digit)
            {
                const float next = l.cell(row, k + 1).getCentreX();
                g.fillRect(juce::Rectangle<float>(cell.getCentreX(), top + 7.0f, next - cell.getCentreX(), h - 14.0f));
            }
            g.setFont(theme::Fonts::regular(12.0f));
            g.setColour(Palette::textOnAccent.withAlpha(alphaByte));
            g.drawText(juce::String::charToString((juce::juce_wchar)('A' + digit - 1)), cell,
                       juce::Justification::centred, false);
        }
        // Compared with the column, not with the step of the pad, so playheadStep has to be
        // relative to the shown bar.
        if (k == playheadStep)
        {
            g.setColour(Palette::textPrimary);
            g.drawRoundedRectangle(cell.getX() + 0.5f, top + 0.5f, std::max(c - 1.0f, 0.0f), std::max(h - 1.0f, 0.0f),
                                   3.0f, 1.5f);
        }
    }
}

void FXSequencerView::paintSelection(juce::Graphics& g)
{
    // The range getter is optional, and without it there is no step range to draw.
    if (! selectionMode || ! selection.getSelectedStepRange)
        return;
    const auto l = layout();
    std::vector<std::pair<float, float>> bands;
    // Each selected row gets its own band of top and height, so rows that are not adjacent can be
    // marked together.
    for (int r : selectedRowIndices())
        bands.emplace_back(l.rowTop(r), l.rowHeight());
    paintLaneSelection(g, l.width, bands, bar, selection.getSelectedStepRange());
}
} // namespace quillon
