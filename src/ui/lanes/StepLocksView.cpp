// The lock lanes: state, reload, hit tests, mouse and keys. Painting and menus live beside it.
#include "ui/lanes/StepLocksView.h"

#include <algorithm>
#include <cstring>

#include "engine/parameters/ParameterLockBases.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/ClickSelection.h"
#include "model/HeldToggle.h"
#include "model/Keys.h"
#include "model/LockParameters.h"
#include "model/LoopBarSteps.h"
#include "patterns/LockBaseValues.h"
#include "patterns/LockValueText.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/widgets/ClickRules.h"

namespace quillon
{
namespace
{
constexpr const char* pinIcon =
    "<g fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"><path d=\"M12 17v5\"/><path d=\"M9 4h6l-1 6 3 3v2H7v-2l3-3z\"/></g>";
constexpr const char* zoomInIconBody =
    "<g fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.75\" stroke-linecap=\"round\"><circle cx=\"10.5\" "
    "cy=\"10.5\" r=\"6.5\"/><path d=\"M15.5 15.5L21 21M10.5 7.5v6M7.5 10.5h6\"/></g>";
constexpr const char* zoomOutIconBody =
    "<g fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.75\" stroke-linecap=\"round\"><circle cx=\"10.5\" "
    "cy=\"10.5\" r=\"6.5\"/><path d=\"M15.5 15.5L21 21M7.5 10.5h6\"/></g>";

bool listHas(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

// No pad is read here: beat, bar and track stay -1 until the first reload, which becoming visible
// triggers. The listener registration is paired with the removal in the destructor.
StepLocksView::StepLocksView(QuillonAudioProcessor& owner, ProjectStateService& state)
    : processor(owner), projectState(state), holdIcon(pinIcon), zoomInIcon(zoomInIconBody), zoomOutIcon(zoomOutIconBody)
{
    motions = loadMotionList();
    projectState.addListener(this);
    setWantsKeyboardFocus(true);
}

StepLocksView::~StepLocksView() { projectState.removeListener(this); }

//==================================================================================================
// State

bool StepLocksView::hasSelectedParameter() const
{
    return std::any_of(selectedParameters.begin(), selectedParameters.end(), [](bool on) { return on; });
}

// Walks the lanes rather than the flags, so the result follows lane order and a parameter on two
// lanes is listed once: lanes 5, 2, 5, 1 with 5 and 1 selected give 5, 1. reload relies on flags
// without a lane being left out.
std::vector<int> StepLocksView::selectedLanes() const
{
    std::vector<int> lanes;
    for (int p : laneParameters)
        if (isLockParam(p) && selectedParameters[(size_t) p] && ! listHas(lanes, p))
            lanes.push_back(p);
    return lanes;
}

// Replaces the whole selection instead of adding to it; numbers outside the parameter range are
// ignored. No callback runs, so the caller has to report the change.
void StepLocksView::setLaneSelection(const std::vector<int>& params)
{
    selectedParameters.fill(false);
    for (int p : params)
        if (isLockParam(p))
            selectedParameters[(size_t) p] = true;
}

std::vector<int> StepLocksView::shownLanes() const
{
    if (zoomedParameter >= 0)
        return { zoomedParameter };
    return { laneParameters.begin(), laneParameters.end() };
}

LockLaneGeometry StepLocksView::geometry() const { return { (float) getWidth(), (float) getHeight() }; }

void StepLocksView::reload()
{
    reload(projectState.getSelectedBeat(), projectState.getSelectedBeatEditorBar(), processor.selectedInstrument);
}

// Rebuilds all the cached state for one pad, bar and track. The lane parameters must be read
// before the zoom and the selection are checked, since both are only valid for parameters that
// still have a lane.
void StepLocksView::reload(int newBeat, int newBar, int newTrack)
{
    beat = newBeat;
    bar = std::clamp(newBar, 0, kNumBars - 1);
    track = std::clamp(newTrack, 0, kNumTracks - 1);

    // Overwrites the private copy that strokes draw into, so marks not yet committed are lost
    // here.
    projectState.readBeatLocks(locks, beat);

    LockSlotTable slots;
    projectState.readLockSlots(slots);
    laneParameters = slots[(size_t) track];
    // The zoomed parameter may have been replaced on its lane, or the new track may not show it;
    // the view then goes back to all lanes.
    if (std::find(laneParameters.begin(), laneParameters.end(), zoomedParameter) == laneParameters.end())
        zoomedParameter = -1;

    // Lanes that went away leave the selection.
    const auto kept = selectedLanes();
    std::vector<int> before;
    for (int p = 0; p < kNumLockParameters; ++p)
        if (selectedParameters[(size_t) p])
            before.push_back(p);
    if (kept != before)
    {
        setLaneSelection(kept);
        // The callback is deferred so that it does not run in the middle of a reload. By the time
        // it runs the view may be gone, the mode switched off or a new selection made, so all
        // conditions are tested again.
        if (kept.empty() && selectionMode && selection.onSelectionCleared)
            juce::MessageManager::callAsync([safe = juce::Component::SafePointer<StepLocksView>(this)] {
                if (safe != nullptr && safe->selectionMode && ! safe->hasSelectedParameter()
                    && safe->selection.onSelectionCleared)
                    safe->selection.onSelectionCleared();
            });
    }

    heldParams = projectState.getHeldLockParams();
    renderedPad = projectState.isRenderedBeat(beat);

    for (auto& event : stepEvents)
        event = { 0, 0, 0, false, 2 };
    // Pad events count steps from the start of the pattern, the strip from the start of the shown
    // bar: with 16 steps per bar, step 20 lands in column 4 of bar 1. Events of other bars are
    // skipped, and for two events on one step the later one is kept.
    if (ProjectStateService::isPad(beat))
        for (const auto& event : projectState.getBeatSlot(beat).tracks[(size_t) track])
            if (event.step >= bar * kStepsPerBar && event.step < (bar + 1) * kStepsPerBar)
                stepEvents[(size_t) (event.step - bar * kStepsPerBar)] = event;

    baseValues = readLockBases(processor.parameters)[(size_t) track];

    // The locks were just replaced, so a stroke still held must not go on: its mouse-up would
    // compare the fresh locks with an outdated dragStartLocks and commit the difference.
    stroke.active = false;
    repaint();
}

void StepLocksView::onDidSetProjectState() { reload(); }
void StepLocksView::onDidChangeLockSlots() { reload(); }

void StepLocksView::onDidSetBeatTrack(int changedBeat, int changedTrack)
{
    if (changedBeat == beat && changedTrack == track)
        reload();
}

void StepLocksView::onDidChangeBeatLocks(int changedBeat)
{
    // A stroke's own commit comes after it ended; notifications during it must not discard it.
    if (changedBeat == beat && ! stroke.active)
        reload();
}

void StepLocksView::onDidChangeHeld()
{
    heldParams = projectState.getHeldLockParams();
    repaint();
}

// The hover, zoom and selection mode are left as they were; only what comes from the project is
// read again.
void StepLocksView::visibilityChanged()
{
    if (isVisible())
        reload();
}

//==================================================================================================
// Hit tests

int StepLocksView::stepAtX(float x) const { return geometry().stepAtX(x); }

// Zoomed, the single lane takes everything from y 28 down to the bottom edge. Otherwise each lane
// also claims 4 pixels above and below its box: a box at top 40 with height 30 answers from 36 up
// to, but not including, 74. Lanes are tried from the top, so the upper one wins where two bands
// overlap.
int StepLocksView::laneAtY(float y) const
{
    if (getWidth() <= 0)
        return -1;
    const auto layout = geometry();
    if (zoomedParameter >= 0)
        return y >= 28.0f && y < layout.height ? zoomedParameter : -1;
    for (int k = 0; k < kNumLockLanes; ++k)
    {
        const auto box = layout.lane(k);
        if (y >= box.top - 4.0f && y < box.top - 4.0f + box.height + 8.0f)
            return laneParameters[(size_t) k];
    }
    return -1;
}

// Tests the buttons of each shown lane in the order pick, zoom, hold, and the first match wins,
// which matters where the enlarged hit areas meet. laneParam is -1 unless a button was hit.
StepLocksView::HeaderHit StepLocksView::hitHeader(juce::Point<float> position, int& laneParam) const
{
    laneParam = -1;
    const auto layout = geometry();
    const bool zoomed = zoomedParameter >= 0;
    const auto lanes = shownLanes();
    for (size_t k = 0; k < lanes.size(); ++k)
    {
        const int p = lanes[k];
        const auto box = zoomed ? layout.zoomedLane() : layout.lane((int) k);
        // The chevron's place depends on the width of the name, and selected or zoomed lanes use a
        // heavier font, so the width is measured in the font the lane has right now.
        const float nameWidth = laneLabelFont(p).getStringWidthFloat(locks::lockParameter(p).name);
        HeaderHit hit = HeaderHit::None;
        if (layout.chevronHitBox(box, zoomed, nameWidth).contains(position))
            hit = HeaderHit::Pick;
        else if (layout.zoomButton(box, zoomed).expanded(2.0f).contains(position))
            hit = HeaderHit::Zoom;
        else if (layout.holdButton(box, zoomed).expanded(1.0f).contains(position))
            hit = HeaderHit::Hold;
        if (hit != HeaderHit::None)
        {
            laneParam = p;
            return hit;
        }
    }
    return HeaderHit::None;
}

// Zoom takes precedence over selection. hitHeader and _showSlotMenu both measure names with this
// font, so a change here moves the chevron's hit area and the menu's anchor together.
juce::Font StepLocksView::laneLabelFont(int param) const
{
    if (param >= 0 && param == zoomedParameter)
        return theme::Fonts::semiBold(14.0f);
    if (selectionMode && isLockParam(param) && selectedParameters[(size_t) param])
        return theme::Fonts::semiBold(13.0f);
    return theme::Fonts::regular(13.0f);
}

std::string StepLocksView::formatLockValue(int param, float value) { return quillon::formatLockValue(param, value); }

//==================================================================================================
// Mouse and keys

void StepLocksView::mouseMove(const juce::MouseEvent& event)
{
    Hover now;
    now.param = laneAtY(event.position.y);
    now.column = stepAtX(event.position.x);
    now.header = hitHeader(event.position, now.headerParam);
    // Moves within the same cell or button end here, so the tooltip, the cursor and the repaint
    // are only updated when the target changes.
    if (now == hover)
        return;
    hover = now;

    juce::String tip;
    switch (hover.header)
    {
        case HeaderHit::Zoom: tip = helpText("lock.zoom"); break;
        case HeaderHit::Hold:
            tip = helpText(isLockParam(hover.headerParam) && heldParams[(size_t) hover.headerParam] ? "lock.hold.on"
                                                                                                    : "lock.hold");
            break;
        case HeaderHit::Pick: tip = helpText("lock.pick"); break;
        case HeaderHit::None:
            if (hover.param >= 0 && event.position.x < LockLaneGeometry::labelWidth)
                tip = helpText("lock.name");
            break;
    }
    setTooltip(tip);
    setMouseCursor(hover.header != HeaderHit::None ? juce::MouseCursor::PointingHandCursor
                                                   : juce::MouseCursor::NormalCursor);
    repaint();
}

void StepLocksView::mouseExit(const juce::MouseEvent&)
{
    setTooltip({});
    hover = {};
    repaint();
}

// The lanes change place under a resting pointer, so the old hover no longer describes what is
// beneath it and is dropped until the next move.
void StepLocksView::unzoom()
{
    zoomedParameter = -1;
    hover = {};
    repaint();
}

void StepLocksView::mouseDown(const juce::MouseEvent& event)
{
    const auto position = event.position;
    const bool popup = opensPopupMenu(event);

    // A press is matched in a fixed order: header buttons, step strip, lane cells, lane label.
    // Each branch returns, so one press starts at most one kind of gesture.
    int headerParam = -1;
    switch (hitHeader(position, headerParam))
    {
        case HeaderHit::Zoom:
            // The same button zooms in and out: with any lane zoomed it returns to all lanes,
            // otherwise it zooms the lane it belongs to. Focus is taken on zooming in so that
            // Escape reaches keyPressed.
            zoomedParameter = zoomedParameter >= 0 ? -1 : headerParam;
            if (zoomedParameter >= 0)
                grabKeyboardFocus();
            hover = {};
            repaint();
            return;
        case HeaderHit::Hold:
            toggleHeld(projectState, keys::HeldLockParams, headerParam, kNumLockParameters,
                       ! heldParams[(size_t) headerParam]);
            // Forgetting the button makes the next mouse move count as a change, so the tooltip is
            // chosen again and can switch between the held and the not held text while the pointer
            // stays on the button.
            hover.header = HeaderHit::None;
            return;
        case HeaderHit::Pick: _showSlotMenu(headerParam); return;
        case HeaderHit::None: break;
    }

    if (position.x >= LockLaneGeometry::labelWidth && position.y >= 3.0f && position.y < 25.0f)
    {
        // The strip works on pattern steps: column 5 of bar 2 is step 37 with 16 steps per bar. In
        // selection mode, on a rendered pad or for a menu click the press is swallowed, not passed
        // on to the lanes.
        if (! selectionMode && ! renderedPad && ! popup)
            stepDrag.press(projectState, track, bar * kStepsPerBar + stepAtX(position.x), event.mods.isCommandDown());
        return;
    }

    const int p = laneAtY(position.y);
    if (p < 0)
        return;
    const int c = stepAtX(position.x);

    if (c >= 0)
    {
        if (selectionMode)
        {
            if (popup)
            {
                const int step = bar * kStepsPerBar + c;
                // The range excludes its end, so the fallback 0, 0 contains no step and no menu
                // opens when the callback is not set. A menu click leaves the selection as it is,
                // whether it hits it or not.
                const auto range =
                    selection.getSelectedStepRange ? selection.getSelectedStepRange() : std::pair<int, int> { 0, 0 };
                if (isLockParam(p) && selectedParameters[(size_t) p] && step >= range.first && step < range.second
                    && selection.onSelectionMenuRequested)
                    selection.onSelectionMenuRequested();
                return;
            }
            // Starts a selection of one lane and one column. The pressed cell is kept as the
            // anchor for mouseDrag, and the lane also becomes the range anchor for later Shift
            // clicks on labels.
            setLaneSelection({ p });
            laneDragAnchorParam = selectionAnchor = p;
            laneDragAnchorColumn = c;
            selectionDragPending = true;
            if (selection.onStepRangeDragged)
                selection.onStepRangeDragged(c, c);
            repaint();
            return;
        }
        if (renderedPad)
            return;
        // Command draws into the matching step of all loop bars; a menu click or Alt erases
        // instead of drawing. The parameter is fixed for the whole stroke, so moving over another
        // lane does not change which one is drawn.
        stroke = { true, event.mods.isCommandDown(), popup || event.mods.isAltDown(), p };
        // The snapshot must be taken before drawAt touches the locks: endStroke restores it on
        // cancel and compares with it to find what changed.
        std::memcpy(dragStartLocks, locks, sizeof(locks::Lane));
        drawAt(position);
        return;
    }

    if (! popup)
    {
        laneSelectionClick(p, event.mods);
        return;
    }
    if (selectionMode && isLockParam(p) && selectedParameters[(size_t) p])
    {
        if (selection.onSelectionMenuRequested)
            selection.onSelectionMenuRequested();
        return;
    }
    // A menu click on a lane outside the selection first selects that lane alone. The change is
    // reported before the menu is requested, so the owner hears of the new selection first.
    setLaneSelection({ p });
    selectionAnchor = p;
    if (selection.onSelectionChanged)
        selection.onSelectionChanged();
    repaint();
    if (selection.onSelectionMenuRequested)
        selection.onSelectionMenuRequested();
}

// ClickSelection works with positions, the view with parameter numbers, so the selection and
// anchor are translated to lane positions, changed there and translated back.
void StepLocksView::laneSelectionClick(int param, const juce::ModifierKeys& mods)
{
    ClickSelection click;
    for (int p : laneParameters)
        click.flags.push_back(selectionMode && isLockParam(p) && selectedParameters[(size_t) p]);
    // With lanes 7, 3, 9, 1 an anchor of 9 becomes position 2. An anchor whose parameter has left
    // the lanes becomes -1, meaning none. Flags left over from before selection mode was on count
    // as unselected.
    const auto anchorAt = std::find(laneParameters.begin(), laneParameters.end(), selectionAnchor);
    click.anchor = anchorAt != laneParameters.end() ? (int) (anchorAt - laneParameters.begin()) : -1;
    const int at = (int) (std::find(laneParameters.begin(), laneParameters.end(), param) - laneParameters.begin());
    // Shift wins when both keys are down.
    const int mode = mods.isShiftDown() ? rangeClick : mods.isCommandDown() ? toggleClick : plainClick;
    click = applySelectionClick(std::move(click), at, mode);

    selectionAnchor = click.anchor >= 0 && click.anchor < kNumLockLanes ? laneParameters[(size_t) click.anchor] : -1;
    std::vector<int> chosen;
    for (size_t i = 0; i < click.flags.size() && i < laneParameters.size(); ++i)
        if (click.flags[i])
            chosen.push_back(laneParameters[i]);
    setLaneSelection(chosen);

    if (chosen.empty())
    {
        if (selection.onSelectionCleared)
            selection.onSelectionCleared();
    }
    else if (selection.onSelectionChanged)
        selection.onSelectionChanged();
    repaint();
}

// Writes one point of the stroke into the private copy only; the project is not touched until
// endStroke commits.
void StepLocksView::drawAt(juce::Point<float> position)
{
    const int c = stepAtX(position.x);
    if (c < 0 || ! stroke.active || ! ProjectStateService::isTrack(track) || ! isLockParam(stroke.param))
        return;

    uint8_t value = locks::kNoLock;
    if (! stroke.erase)
    {
        const auto layout = geometry();
        LaneBox box;
        if (zoomedParameter >= 0)
        {
            // The lane being drawn is not on screen, so its box cannot give a value and the point
            // is dropped.
            if (zoomedParameter != stroke.param)
                return;
            box = layout.zoomedLane();
        }
        else
        {
            const auto at = std::find(laneParameters.begin(), laneParameters.end(), stroke.param);
            if (at == laneParameters.end())
                return;
            box = layout.lane((int) (at - laneParameters.begin()));
        }
        // The top of the box is the maximum and the bottom the minimum, and positions beyond
        // either edge are held at it. With top 100, height 40 and y 110, f is 0.25 and t is 0.75,
        // so a range of 0 to 200 gives 150 before encoding.
        const float f = box.height > 0.0f ? (position.y - box.top) / box.height : 0.0f;
        const float t = f < 0.0f ? 1.0f : 1.0f - std::min(f, 1.0f);
        const auto& row = locks::lockParameter(stroke.param);
        value = locks::encodeLockValue(stroke.param, row.min + t * (row.max - row.min));
    }

    bool changed = false;
    // One pointer position can write several cells when the stroke covers all loop bars. Steps
    // outside the pattern are skipped, and a repaint is only asked for when some cell really
    // changed.
    for (int step : stepAcrossLoopBars(projectState, beat, bar * kStepsPerBar + c, stroke.allBars))
    {
        if (step < 0 || step >= kNumSteps)
            continue;
        auto& cell = locks[track][stroke.param][step];
        changed = changed || cell != value;
        cell = value;
    }
    if (changed)
        repaint();
}

// selectionMode is a public field, so it can also be set without this method; mouseDrag and
// mouseUp therefore check it themselves and discard a stroke that is still running.
void StepLocksView::setSelectionMode(bool on)
{
    if (on)
        endStroke(false);
    selectionMode = on;
}

void StepLocksView::endStroke(bool commit)
{
    if (! stroke.active)
        return;
    // Cleared before the commit because onDidChangeBeatLocks ignores notifications while a stroke
    // is active; left set, the view would not reload after its own change.
    stroke.active = false;
    if (! commit)
    {
        std::memcpy(locks, dragStartLocks, sizeof(locks::Lane));
        repaint();
        return;
    }
    // The changes are collected before anything is applied, since a reload overwrites locks. Only
    // the stroke's own parameter on the shown track is compared, and a cell drawn over and brought
    // back to its starting value is not listed.
    std::vector<LockChange> changes;
    if (ProjectStateService::isTrack(track) && isLockParam(stroke.param))
        for (int step = 0; step < kNumSteps; ++step)
            if (locks[track][stroke.param][step] != dragStartLocks[track][stroke.param][step])
                changes.push_back({ track, stroke.param, step, locks[track][stroke.param][step] });
    // The commit's notifications reload the view; an empty list commits nothing.
    projectState.applyLockChanges(beat, changes, stroke.erase ? "Erase locks" : "Draw locks", true);
}

void StepLocksView::mouseDrag(const juce::MouseEvent& event)
{
    const auto position = event.position;
    // A drag that began in the step strip stays with it wherever the pointer goes. Positions left
    // of the cells are pulled to their left edge, so the drag does not lose its column over the
    // labels.
    if (stepDrag.anchorStep >= 0)
    {
        commitDrawSteps(stepDrag, bar * kStepsPerBar + stepAtX(std::max(position.x, LockLaneGeometry::labelWidth)));
        return;
    }
    if (selectionDragPending && laneDragAnchorColumn >= 0)
    {
        const auto lanes = shownLanes();
        int under = laneAtY(position.y);
        // When no lane claims the position, a pointer above y 32 counts as the first shown lane
        // and any other as the last, so dragging out of the view extends the selection to its
        // edge.
        if (under < 0)
            under = position.y < 32.0f ? lanes.front() : lanes.back();
        const auto anchorAt = std::find(lanes.begin(), lanes.end(), laneDragAnchorParam);
        const auto underAt = std::find(lanes.begin(), lanes.end(), under);
        if (anchorAt != lanes.end() && underAt != lanes.end())
        {
            const auto first = std::min(anchorAt, underAt);
            const auto last = std::max(anchorAt, underAt);
            // Both ends belong to the range, hence the step past last. With lanes 4, 8, 2, 6, an
            // anchor of 8 and the pointer on 6, lanes 8, 2 and 6 are selected; dragging upwards
            // works the same because the ends are ordered first.
            const std::vector<int> chosen(first, last + 1);
            if (chosen != selectedLanes())
            {
                setLaneSelection(chosen);
                repaint();
            }
        }
        // The columns are passed as anchor, then pointer, so the second may be the smaller one.
        // Left of the cells it is held at column 0.
        if (selection.onStepRangeDragged)
            selection.onStepRangeDragged(laneDragAnchorColumn, std::max(stepAtX(position.x), 0));
        return;
    }
    if (stroke.active)
    {
        // The editor switched the selection mode on during the stroke: it ends uncommitted.
        if (selectionMode)
            endStroke(false);
        else
            drawAt(position);
    }
}

void StepLocksView::mouseUp(const juce::MouseEvent&)
{
    if (stepDrag.anchorStep >= 0)
    {
        stepDrag.commit();
        return;
    }
    laneDragAnchorColumn = -1;
    selectionDragPending = false;
    // Does nothing when no stroke ran. A stroke overtaken by selection mode is restored from the
    // snapshot instead of committed.
    endStroke(! selectionMode);
}

bool StepLocksView::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Escape is consumed only when there is a zoom to leave and no modifier is held; otherwise the
    // key is passed on to the parent component.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && zoomedParameter >= 0
        && ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown()))
    {
        unzoom();
        return true;
    }
    return false;
}
} // namespace quillon
