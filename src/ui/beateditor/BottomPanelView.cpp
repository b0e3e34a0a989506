/*
 * Shows the selected beat's bars as a row of thumbnails and lets the mouse pick a bar, drag out a
 * loop range or mark a region of steps. regionMode decides which drag applies; mouseDown sets its
 * anchor and mouseDrag the range. A loop range reaches the project only on release, while a region
 * is reported as it changes. The project owns the loop range and loopStrip holds a copy, so a
 * write here is followed by copyLoopRangeToStrip. Project changes return through
 * valueTreePropertyChanged and are handled on the message thread.
 */
#include "ui/beateditor/BottomPanelView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/TransportView.h"
#include "model/LoopRangeEdits.h"
#include "model/ProjectStateService.h"
#include "ui/lanes/StepGridCells.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/PanelSlice.h"
#include "ui/shell/widgets/ClickRules.h"

namespace quillon
{
void BottomPanelView::PlayheadComponent::paint(juce::Graphics& g) { g.fillAll(theme::Palette::accent); }

BottomPanelView::BottomPanelView(QuillonAudioProcessor& p, ProjectStateService& state, BottomPanelDelegate* d)
    : processor(p), transport(p.transportView), projectState(state), delegate(d)
{
    const auto grids = makeBarGrids(projectState, projectState.getSelectedBeat());
    for (int bar = 0; bar < kNumBars; ++bar)
    {
        auto& thumbnail = *thumbnails.emplace_back(std::make_unique<SingleBeatThumbnailView>(bar, cornerRadius));
        thumbnail.setGrid(grids[(size_t) bar]);
        thumbnail.setTooltip(helpText("overview.bar"));
        addAndMakeVisible(thumbnail);
    }
    // Added after the thumbnails so that the playhead is drawn over them.
    addAndMakeVisible(playhead);
    addAndMakeVisible(loopStrip);
    loopStrip.setTooltip(helpText("overview.range"));
    // A drag on the strip only repaints; the project is written in onCommit.
    loopStrip.onChange = [this](int, int) { repaint(); };
    // Writes only the ends that moved, in an order that never inverts the stored range.
    loopStrip.onCommit = [this](int start, int end) {
        writeLoopRange(projectState, projectState.getSelectedBeat(), start, end);
        // Read back from the project, so the strip shows the range that was stored.
        copyLoopRangeToStrip();
        repaint();
    };
    copyLoopRangeToStrip();
    projectState.temporaryState.addListener(this);
    projectState.superTemporaryState.addListener(this);
    // The thumbnails and the playhead take no clicks, so presses over them reach this view itself;
    // listening to itself as well would handle each event twice.
    setOpaque(true);
}

BottomPanelView::~BottomPanelView()
{
    // JUCE keeps listeners per ValueTree object, so they come off through the same members they
    // were added to. One left behind would be called after the view is gone.
    projectState.temporaryState.removeListener(this);
    projectState.superTemporaryState.removeListener(this);
}

// The quillon:: prefix reaches the free function; without it the name would find this member,
// which would call itself without end. The wrappers below need it too.
int BottomPanelView::getLoopStart(ProjectStateService& state) { return quillon::getLoopStart(state); }
int BottomPanelView::getLoopEnd(ProjectStateService& state) { return quillon::getLoopEnd(state); }
void BottomPanelView::setLoopStart(ProjectStateService& state, int beat, int bar)
{
    quillon::setLoopStart(state, beat, bar);
}
void BottomPanelView::setLoopEnd(ProjectStateService& state, int beat, int bar)
{
    quillon::setLoopEnd(state, beat, bar);
}

std::vector<BarGrid> BottomPanelView::makeBarGrids(ProjectStateService& state, int beat)
{
    return quillon::makeBarGrids(state.beatSlots, beat);
}

void BottomPanelView::reload()
{
    const int beat = projectState.getSelectedBeat();
    const auto grids = makeBarGrids(projectState, beat);
    for (size_t i = 0; i < thumbnails.size(); ++i)
        thumbnails[i]->setGrid(grids[i]);
    copyLoopRangeToStrip();
    // A region belongs to the beat it was drawn on, so switching beats drops it; -1 means no
    // region. The fields are cleared before the callback, so its receiver already finds no region.
    if (beat != regionBeat && regionStart >= 0)
    {
        regionStart = regionEnd = regionBeat = -1;
        repaint();
        if (onRegionChanged)
            onRegionChanged();
    }
    repaint();
}

void BottomPanelView::selectBar(int bar)
{
    // A press on the bar already shown stops here, so the delegate hears only of real changes, and
    // only after the project holds the new bar.
    if (bar == projectState.getSelectedBeatEditorBar())
        return;
    projectState.setSelectedBar(bar);
    if (delegate != nullptr)
        delegate->onDidSelectBar(bar);
}

void BottomPanelView::copyLoopRangeToStrip()
{
    loopStrip.startBar = getLoopStart(projectState);
    loopStrip.endBar = getLoopEnd(projectState);
    loopStrip.repaint();
}

void BottomPanelView::resized()
{
    // Hit tests, drag ranges and the region outline read this layout as well, so they agree with
    // the child bounds set from it.
    layout = overview::layOut(getWidth(), getHeight());
    thumbnailArea = layout.thumbnailArea;
    for (size_t i = 0; i < thumbnails.size(); ++i)
        thumbnails[i]->setBounds(layout.thumbnails[i]);
    loopStrip.setBounds(layout.loopStrip);
    loopStrip.barEdges = layout.barEdges;
}

void BottomPanelView::paint(juce::Graphics& g)
{
    using theme::Palette;
    theme::fillPanelSlice(g, *this);
    g.setColour(Palette::outline);
    g.fillRect(0, 6, getWidth(), 1);

    // The children paint after this, so the outlines go just outside their bounds: half a pixel
    // out, a 1 px line covers the first pixel around each thumbnail.
    for (const auto& thumbnail : thumbnails)
        g.drawRoundedRectangle(thumbnail->getBounds().toFloat().expanded(0.5f), cornerRadius, 1.0f);

    g.setColour(Palette::accent);
    const int shown = projectState.getSelectedBeatEditorBar();
    if (shown >= 0 && shown < (int) thumbnails.size())
        g.drawRoundedRectangle(thumbnails[(size_t) shown]->getBounds().toFloat().expanded(1.5f), cornerRadius, 2.0f);
    // A queuedBar outside the row, such as -1, draws no underline.
    if (queuedBar >= 0 && queuedBar < (int) thumbnails.size())
    {
        const auto b = thumbnails[(size_t) queuedBar]->getBounds().toFloat();
        g.fillRoundedRectangle(b.getX() + 1.0f, b.getBottom() + 4.5f, b.getWidth() - 2.0f, 1.5f, 0.75f);
    }
}

void BottomPanelView::paintOverChildren(juce::Graphics& g)
{
    // While a drag is under way its provisional range is shown; a negative barDragStart means none
    // is, and the stored range counts.
    const bool dragging = barDragStart >= 0;
    const int first = dragging ? barDragStart : getLoopStart(projectState);
    const int last = dragging ? barDragEnd : getLoopEnd(projectState);
    // The full range, 0 to 7, dims nothing; a range of 2 to 5 dims bars 0, 1, 6 and 7. This
    // happens over the children because they would hide it if it were drawn in paint.
    if (first != 0 || last != 7)
    {
        g.setColour(theme::Palette::windowBackground.withAlpha((juce::uint8) 0x8c));
        for (int i = 0; i < (int) thumbnails.size(); ++i)
            if (i < first || i > last)
                g.fillRoundedRectangle(thumbnails[(size_t) i]->getBounds().toFloat(), cornerRadius);
    }
    if (regionMode == 1)
    {
        std::vector<juce::Rectangle<float>> cells { overview::regionOutline(layout, regionStart, regionEnd) };
        paintStepGrid(g, cells);
    }
}

int BottomPanelView::thumbnailAt(juce::Point<int> point) const
{
    for (int i = 0; i < (int) thumbnails.size(); ++i)
        if (thumbnails[(size_t) i]->getBounds().contains(point))
            return i;
    // The gaps between thumbnails also give -1, so a press there selects no bar.
    return -1;
}

void BottomPanelView::mouseDown(const juce::MouseEvent& event)
{
    const auto point = event.getEventRelativeTo(this).position.roundToInt();
    pressPosition = point;
    if (regionMode == 1)
    {
        // A context press asks for the region menu only over the marked region, and never begins a
        // region drag.
        if (opensPopupMenu(event))
        {
            if (thumbnailArea.contains(point) && onRegionMenu
                && overview::isInsideRegion(overview::stepAtQuarter(layout, point.x), regionStart, regionEnd))
                onRegionMenu();
            return;
        }
        // Remembers where the press began: a drag that starts outside the thumbnails is ignored
        // until release.
        regionPress = thumbnailArea.contains(point);
        regionDragged = false;
        if (regionPress)
            regionAnchorQuarter = overview::quarterIndexAt(layout, point.x);
        return;
    }

    if (opensPopupMenu(event))
        return;
    barDragActive = thumbnailArea.contains(point);
    barDragAnchor = overview::barAt(layout, point.x);
    // -1 means pressed but not yet dragged, which is how mouseUp tells a click from a range.
    // Outside region mode the bar is selected on the press, not on release.
    barDragStart = barDragEnd = -1;
    const int bar = thumbnailAt(point);
    if (bar >= 0)
        selectBar(bar);
}

void BottomPanelView::mouseDrag(const juce::MouseEvent& event)
{
    const auto point = event.getEventRelativeTo(this).position.roundToInt();
    if (regionMode == 1)
    {
        if (! regionPress)
            return;
        // The distance counts only until the drag has begun, so moving back towards the press
        // still adjusts the region.
        if (! regionDragged && ! overview::hasMovedFarEnough(pressPosition, point))
            return;
        regionDragged = true;
        const auto range = overview::regionFromQuarters(regionAnchorQuarter, overview::quarterIndexAt(layout, point.x));
        // Stored for reload, which compares it with the selected beat.
        regionBeat = projectState.getSelectedBeat();
        if (range.start != regionStart || range.end != regionEnd)
        {
            regionStart = range.start;
            regionEnd = range.end;
            repaint();
            if (onRegionChanged)
                onRegionChanged();
        }
        return;
    }

    if (! barDragActive)
        return;
    if (barDragStart < 0 && ! overview::hasMovedFarEnough(pressPosition, point))
        return;
    const int bar = overview::barAt(layout, point.x);
    // Sorting lets the drag run either way: with the anchor on bar 5 and the pointer on bar 2 the
    // range is 2 to 5.
    const int lo = std::min(bar, barDragAnchor), hi = std::max(bar, barDragAnchor);
    if (lo != barDragStart || hi != barDragEnd)
    {
        barDragStart = lo;
        barDragEnd = hi;
        // The strip previews the range here; the project stays unchanged until mouseUp.
        loopStrip.startBar = lo;
        loopStrip.endBar = hi;
        loopStrip.repaint();
        repaint();
    }
}

void BottomPanelView::mouseUp(const juce::MouseEvent& event)
{
    if (regionMode == 1)
    {
        if (! regionPress)
            return;
        regionPress = false;
        // A dragged region is already in place, so the release only ends it. A release without a
        // drag is a click and selects the bar; doing that on the press would switch bars whenever
        // a region is begun.
        if (regionDragged)
        {
            regionDragged = false;
            return;
        }
        const int bar = thumbnailAt(event.getEventRelativeTo(this).position.roundToInt());
        if (bar >= 0)
            selectBar(bar);
        return;
    }

    barDragActive = false;
    if (barDragStart < 0)
        return;
    // The range is copied out and the drag fields cleared before the write, so painting goes back
    // to the stored range.
    const int lo = barDragStart, hi = barDragEnd;
    barDragStart = barDragEnd = -1;
    writeLoopRange(projectState, projectState.getSelectedBeat(), lo, hi);
    copyLoopRangeToStrip();
    repaint();
}

void BottomPanelView::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (regionMode != 0 || opensPopupMenu(event))
        return;
    overview::DoubleClick click;
    click.clickedBar = thumbnailAt(event.getEventRelativeTo(this).position.roundToInt());
    click.projectSyncEnabled = projectState.getProjectState().getProperty(keys::IsSyncEnabled, false);
    click.shownPadIsPlaying = projectState.getSelectedBeat() == transport.playingBeat();
    click.loopStart = getLoopStart(projectState);
    click.loopEnd = getLoopEnd(projectState);
    click.processorSyncEnabled = transport.isSyncEnabled();
    click.transportPlaying = transport.isPlaying();
    const int next = overview::nextBarForDoubleClick(click);
    // A negative answer means there is nothing to request. The view only asks the player and
    // leaves queuedBar alone.
    if (next >= 0)
        processor.player.requestNextBar(next);
}

void BottomPanelView::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // Compared while the tree is at hand, so the posted call needs only a flag and the property
    // name.
    const bool isTemporaryState = tree == projectState.temporaryState;
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        handleTreeChange(isTemporaryState, property);
        return;
    }
    // On other threads the change is posted, and it is dropped if the view has gone by the time it
    // runs.
    juce::MessageManager::callAsync([view = juce::WeakReference<BottomPanelView>(this), isTemporaryState, property] {
        if (auto* alive = view.get())
            alive->handleTreeChange(isTemporaryState, property);
    });
}

void BottomPanelView::handleTreeChange(bool isTemporaryState, const juce::Identifier& property)
{
    // The beat selection counts only from temporaryState, whereas IsBeatGeneratedKey reloads from
    // either tree.
    if ((isTemporaryState && property == keys::SelectedGeneratedBeatSlotID) || property == keys::IsBeatGeneratedKey)
        reload();
    // Another shown bar only moves the outline that paint draws, so no grids are rebuilt.
    if (property == keys::SelectedBeatEditorBarID)
        repaint();
}
} // namespace quillon
