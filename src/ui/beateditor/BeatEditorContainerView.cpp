/*
 * Builds and lays out the beat editor and switches its tabs. The constructor creates the track
 * rows first, then wires the buttons, registers the listeners and starts the timer; layout, tab
 * switching and selection code dereference the rows, so they must exist by then. Pad data flows
 * from the project's beat slots through splitBeatIntoBars into the rows, for the selected bar. The
 * STEP rows and the three lane views share one area, and selectTab decides which of them shows.
 * The lane views report back through one common set of callbacks, which lead to the same selection
 * mode and step range the rows use.
 */
#include "ui/beateditor/BeatEditorContainerView.h"

#include <algorithm>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/BeatBars.h"
#include "model/Keys.h"
#include "ui/lanes/StepGridCells.h"
#include "ui/beateditor/TrackRowLayout.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
// The icons are SVG fragments without an enclosing svg element, painted in currentColor instead of
// a fixed colour.
constexpr const char* followIcon =
    "<g fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.75\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"><path d=\"M5 4v16\"/><path d=\"M10 12h10M16 8l4 4-4 4\"/></g>";
constexpr const char* crossIcon = "<path d=\"M7 7l10 10M17 7L7 17\" fill=\"none\" stroke=\"currentColor\" "
                                  "stroke-width=\"2\" stroke-linecap=\"round\"/>";
constexpr const char* dieIcon =
    "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" rx=\"3\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"1.75\"/><g fill=\"currentColor\"><circle cx=\"8.5\" cy=\"8.5\" r=\"1.1\"/><circle "
    "cx=\"15.5\" cy=\"8.5\" r=\"1.1\"/><circle cx=\"12\" cy=\"12\" r=\"1.1\"/><circle cx=\"8.5\" cy=\"15.5\" "
    "r=\"1.1\"/><circle cx=\"15.5\" cy=\"15.5\" r=\"1.1\"/></g>";
constexpr const char* dashedSquareIcon =
    "<path d=\"M4 7V4h3M10.5 4h3M17 4h3v3M20 10.5v3M20 17v3h-3M13.5 20h-3M7 20H4v-3M4 13.5v-3\" "
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.75\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"/>";
constexpr const char* exportIcon =
    "<g fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.75\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"><path d=\"M12 3v12M7 8l5-5 5 5\"/><path d=\"M5 13v6a2 2 0 0 0 2 2h10a2 2 0 0 0 "
    "2-2v-6\"/></g>";
constexpr const char* chevronLeftIcon = "<path d=\"M15 6l-6 6 6 6\" fill=\"none\" stroke=\"currentColor\" "
                                        "stroke-width=\"1.75\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
constexpr const char* chevronRightIcon = "<path d=\"M9 6l6 6-6 6\" fill=\"none\" stroke=\"currentColor\" "
                                         "stroke-width=\"1.75\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";

// Both tables are indexed together with tabButtons, and the index is cast to BeatEditorTab, so
// their order must match that enum. A new tab needs an entry in each table and a larger tabButtons
// array.
constexpr std::array<const char*, 4> tabTexts { "STEP", "PARAM", "LOCK", "FX" };
constexpr std::array<const char*, 4> tabHelpKeys { "editor.tab.step", "editor.tab.param", "editor.tab.lock",
                                                   "editor.tab.fx" };
} // namespace

BeatEditorContainerView::BeatEditorContainerView(QuillonAudioProcessor& owner, ProjectStateService& state,
                                                 BeatEditorContainerViewDelegate* editorDelegate)
    : processor(owner), transport(owner.transportView), projectState(state),
      followPlayheadButton("followPlayhead", followIcon), unmuteAllButton("unmuteAll", crossIcon),
      bottomPanel(owner, state, this), delegate(editorDelegate), randomiserButton("randomiser", dieIcon),
      regionModeButton("regionMode", dashedSquareIcon), exportButton("export", exportIcon), fxMuteButton("M"),
      motionsButton("MOTIONS"), lockTrackPreviousButton("lockTrackPrevious", chevronLeftIcon),
      lockTrackNextButton("lockTrackNext", chevronRightIcon), stepLocksView(owner, state)
{
    unmuteAllButton.iconSize = 10.0f;
    for (auto* button : { &randomiserButton, &regionModeButton, &followPlayheadButton })
    {
        button->accentOnState = true;
        button->showsOnState = true;
    }
    // JUCE flips the toggle state before it calls onClick, so the handler below reads the new
    // state. The flag lives in the processor, which lets a newly built editor pick up the earlier
    // choice.
    followPlayheadButton.setClickingTogglesState(true);

    followPlayheadButton.onClick = [this] { processor.followPlayhead = followPlayheadButton.getToggleState(); };
    followPlayheadButton.setTooltip(helpText("editor.follow"));
    followPlayheadButton.setToggleState(processor.followPlayhead, juce::dontSendNotification);

    for (size_t k = 0; k < tabButtons.size(); ++k)
    {
        auto tab = std::make_unique<KnobStyleButton>(tabTexts[k]);
        tab->setButtonText(tabTexts[k]);
        tab->setTooltip(helpText(tabHelpKeys[k]));
        tab->setWantsKeyboardFocus(false);
        // k is captured by value because the loop variable is gone by the time of a click.
        tab->onClick = [this, k] { selectTab((BeatEditorTab) k); };
        addAndMakeVisible(*tab);
        tabButtons[k] = std::move(tab);
    }
    tabButtons[0]->setToggleState(true, juce::dontSendNotification);

    addAndMakeVisible(randomiserButton);
    // This button doesn't toggle on clicks. Its lit state is derived from the randomiser's cycle
    // count, here and again on each paint.
    refreshRandomiserButton();
    randomiserButton.onClick = [this] {
        // The owner always passes a delegate; a bare container (tests, tools) has none.
        if (delegate != nullptr)
            delegate->onDidClickRandomiserButton();
    };

    unmuteAllButton.setTooltip(helpText("editor.unmuteAll"));
    addAndMakeVisible(unmuteAllButton);
    unmuteAllButton.onClick = [this] { unmuteAll(); };

    // Has to come before setSelectionMode further down, which dereferences each row.
    buildRows();
    addAndMakeVisible(bottomPanel);

    projectState.temporaryState.addListener(this);
    projectState.superTemporaryState.addListener(this);
    projectState.addListener(this);

    // Starts at the bar already shown, so opening the editor doesn't count as a bar change.
    followedBar = projectState.getSelectedBeatEditorBar();

    addAndMakeVisible(followPlayheadButton);
    addAndMakeVisible(regionModeButton);
    regionModeButton.setClickingTogglesState(true);
    regionModeButton.setTooltip(helpText("editor.select"));
    // setSelectionMode writes the toggle state back without a notification, so this handler isn't
    // triggered again from inside it.
    regionModeButton.onClick = [this] { setSelectionMode(regionModeButton.getToggleState()); };

    bottomPanel.onRegionMenu = [this] { showMenuOfShownTab(); };
    // Runs when setStepRange or clearStepRange really changes the range. The container repaints
    // for the outline drawn in paintOverChildren, and the lane views repaint because they read the
    // range through getSelectedStepRange.
    bottomPanel.onRegionChanged = [this] {
        repaint();
        stepLocksView.repaint();
        stepParamsView.repaint();
        fxView.repaint();
    };

    clearSelection();
    // If tracks are already selected in the project, the editor opens with the selection mode on,
    // so that the button and the tracks agree.
    setSelectionMode(projectState.countSelectedTracks() > 0);
    updateUnmuteAllButton();

    exportButton.setTooltip(helpText("editor.export"));
    exportButton.onClick = [this] {
        if (delegate != nullptr)
            delegate->onDidClickWaveButton();
    };
    addAndMakeVisible(exportButton);

    // addChildComponent leaves a component hidden. This button and the lane components below first
    // appear when selectTab shows their tab.
    addChildComponent(fxMuteButton);
    fxMuteButton.setButtonText("M");
    fxMuteButton.onColour = theme::Palette::danger;
    fxMuteButton.setTooltip(helpText("editor.fxMute"));
    fxMuteButton.onClick = [this] { toggleFxMute(); };
    fxMuteButton.setToggleState(isFxMuted(), juce::dontSendNotification);

    addChildComponent(motionsButton);
    motionsButton.setButtonText("MOTIONS");
    motionsButton.showsDropDownArrow = true;
    motionsButton.setTooltip(helpText("editor.motions"));
    // Passed as a function so that the screen position is worked out when the menu needs it, not
    // now, before the editor has been laid out.
    stepLocksView.getMenuTargetArea = [this] { return motionsAnchor(); };
    motionsButton.onClick = [this] { stepLocksView.showMotionsMenu(); };

    addChildComponent(fxView);
    addChildComponent(lockTrackButton);
    // The look and feel is a member declared before the button, so it outlives it; the destructor
    // also detaches it from the children.
    lockTrackButton.setLookAndFeel(&selectLookAndFeel);
    lockTrackButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    lockTrackButton.setTooltip(helpText("editor.track"));
    lockTrackButton.onClick = [this] { showLockTrackMenu(); };

    for (auto* arrow : { &lockTrackPreviousButton, &lockTrackNextButton })
    {
        addChildComponent(*arrow);
        arrow->iconSize = 14.0f;
        arrow->setWantsKeyboardFocus(false);
    }
    lockTrackPreviousButton.setTooltip(helpText("editor.trackPrev"));
    lockTrackNextButton.setTooltip(helpText("editor.trackNext"));
    lockTrackPreviousButton.onClick = [this] {
        // Adding kNumTracks before subtracting keeps the left side of % from going negative: with
        // twelve tracks, track 0 gives (0 + 12 - 1) % 12 = 11. The next arrow wraps the other way,
        // from 11 to 0. The callback is tested at click time, so the owner may set it after
        // construction.
        if (onDidSelectLockTrack)
            onDidSelectLockTrack((laneTrack(processor.selectedInstrument) + kNumTracks - 1) % kNumTracks);
    };
    lockTrackNextButton.onClick = [this] {
        if (onDidSelectLockTrack)
            onDidSelectLockTrack((laneTrack(processor.selectedInstrument) + 1) % kNumTracks);
    };

    addChildComponent(stepLocksView);
    addChildComponent(stepParamsView);
    // The track selector lies inside the bounds of the lane views added just before it, so it has
    // to be raised above them to be seen and clicked. The false argument keeps the keyboard focus
    // where it is.
    lockTrackButton.toFront(false);
    lockTrackPreviousButton.toFront(false);
    lockTrackNextButton.toFront(false);

    // The three lane views get identical selection handling and differ just in the menu they open.
    installLaneCallbacks(fxView.selection, [this] { showFXSelectionMenu(); });
    installLaneCallbacks(stepLocksView.selection, [this] { showLockSelectionMenu(); });
    installLaneCallbacks(stepParamsView.selection, [this] { showParamSelectionMenu(); });
    fxView.onRowFocused = [this](int row, int preset) {
        if (onFxRowPicked)
            onFxRowPicked(row, preset);
    };

    // Started last, when the rows and callbacks that a tick may touch are in place. 33 ms is about
    // 30 ticks a second.
    startTimer(33);
}

BeatEditorContainerView::~BeatEditorContainerView()
{
    // The timer and the listeners go first, so no callback reaches a half-destroyed view.
    stopTimer();
    // The project state outlives this view, so a flag left on would stay in force with no editor
    // open.
    projectState.keepOneTrackSelected = false;
    projectState.removeListener(this);
    projectState.temporaryState.removeListener(this);
    projectState.superTemporaryState.removeListener(this);
    for (auto* child : getChildren())
        child->setLookAndFeel(nullptr);
}

// Rows run from top to bottom while tracks count upwards, so row i shows track kNumTracks - 1 - i:
// with twelve tracks, row 0 is track 11. The events, however, are taken at the row index, as in
// configureRow.
void BeatEditorContainerView::buildRows()
{
    auto bars = splitBeatIntoBars(projectState.beatSlots, projectState.getSelectedBeat(), barCount, false);
    // The bar is clamped because it indexes the split data directly; configureRow checks its bar
    // instead and skips a bad one.
    const int bar = std::clamp(projectState.getSelectedBeatEditorBar(), 0, barCount - 1);
    for (int i = 0; i < kNumTracks; ++i)
    {
        auto events = bars[(size_t) bar][(size_t) i];
        rows[(size_t) i] = std::make_unique<SingleTrackView>(kNumTracks - 1 - i, events, processor, projectState, this);
        addAndMakeVisible(*rows[(size_t) i]);
        // The pitch button becomes a child of the container, not of its row, so it needs its own
        // placement in resized.
        addAndMakeVisible(rows[(size_t) i]->pitchButton);
        // The marquee listens on the step buttons themselves, since a press on a button is
        // delivered there and not to the container. Its destructor takes the listeners off again.
        for (auto& button : rows[(size_t) i]->stepButtons)
            button->addMouseListener(&marquee, false);
    }
}

void BeatEditorContainerView::configureRow(int row, int bar, const BeatBars& bars)
{
    // A bar outside the split data leaves the row showing what it had.
    if (bar < 0 || bar >= (int) bars.size())
        return;
    rows[(size_t) row]->configure(bar, bars[(size_t) bar][(size_t) row]);
}

// Refills the existing row objects instead of rebuilding them, which keeps their mouse listeners
// and child order intact.
void BeatEditorContainerView::reloadRows()
{
    const auto bars = splitBeatIntoBars(projectState.beatSlots, projectState.getSelectedBeat(), barCount, false);
    const int bar = projectState.getSelectedBeatEditorBar();
    for (int i = 0; i < kNumTracks; ++i)
        configureRow(i, bar, bars);
}

void BeatEditorContainerView::resized()
{
    constexpr float rowArea = 226.0f;
    for (int i = 0; i < kNumTracks; ++i)
    {
        auto& row = *rows[(size_t) i];
        // Each top is computed from the row index, not by adding up heights, so rounding doesn't
        // accumulate. With twelve rows the pitch is 18.83 px: tops fall at 44, 62, 81 and so on to
        // 251, while the height is cut to 18. Some rows therefore have a one-pixel gap below them,
        // which cellAt has to cope with.
        row.setBounds(28, (int) (44.0f + (float) i * rowArea / (float) kNumTracks), 456,
                      (int) (rowArea / (float) kNumTracks));
        // pitchBounds is relative to the row, but the button is the container's child, so the
        // row's position is added.
        row.pitchButton.setBounds(trackrow::pitchBounds + row.getPosition());
    }
    randomiserButton.setBounds(495, 48, 32, 32);
    randomiserButton.setTooltip(helpText("editor.mutate"));
    unmuteAllButton.setBounds(117, 24, 16, 16);
    for (size_t k = 0; k < tabButtons.size(); ++k)
        tabButtons[k]->setBounds(216 + 45 * (int) k, 12, 42, 20);
    regionModeButton.setBounds(48, 9, 26, 26);
    fxMuteButton.setBounds(regionModeButton.getRight() + 8, 12, 32, 20);
    lockTrackPreviousButton.setBounds(28, 48, 20, 20);
    lockTrackButton.setBounds(48, 48, 82, 20);
    lockTrackNextButton.setBounds(lockTrackButton.getRight() + 2, 48, 20, 20);
    motionsButton.setBounds(408, 12, 76, 20);
    bottomPanel.setBounds(22, 276, 470, (int) (getHeight() - 1 - 276));
    followPlayheadButton.setBounds(495, bottomPanel.getY() + 22, 32, 32);
    // The lane views take exactly the area of the rows, 226 px from y = 44, because a tab shows
    // one or the other.
    for (juce::Component* lane :
         { (juce::Component*) &fxView, (juce::Component*) &stepLocksView, (juce::Component*) &stepParamsView })
        lane->setBounds(28, 44, 456, 226);
    exportButton.setBounds(495, 7, 32, 32);
}

void BeatEditorContainerView::paint(juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The half-pixel inset centres a one-pixel outline on whole pixels, and the max calls prevent
    // a negative size while the component has none.
    theme::drawPanel(g, { 0.5f, 0.5f, std::max(0.0f, w - 1.0f), std::max(0.0f, h - 1.0f) }, 10.0f);
    // Syncing here means a plain repaint is enough to show a changed cycle count.
    refreshRandomiserButton();
    g.setColour(theme::Palette::outline);
    g.fillRect(1.0f, (float) bottomPanel.getY() + 6.0f, std::max(w - 1.0f, 0.0f) - 1.0f, 1.0f);
}

// Outlines the selected steps above the row components, which would cover anything drawn in paint.
// Without the selection mode, or on another tab, nothing is drawn.
void BeatEditorContainerView::paintOverChildren(juce::Graphics& g)
{
    if (! regionModeButton.getToggleState() || getShownTab() != BeatEditorTab::step)
        return;
    const auto [first, end] = getSelectedStepRange();
    const int barStart = projectState.getSelectedBeatEditorBar() * 16;
    // Cuts the pad-wide range down to columns of the shown bar. For the range 20 to 40 (end
    // exclusive), bar 1 starts at 16 and gives a = 4, b = 15; bar 2 gives a = 0, b = 7; bar 3
    // gives b = -9, so nothing is drawn.
    const int a = std::max(first, barStart) - barStart;
    const int b = std::min(barStart + 16, end) - barStart - 1;
    if (a > b || a > 15 || b < 0)
        return;
    const auto selected = projectState.getSelectedTracks();
    std::vector<juce::Rectangle<float>> cells;
    for (auto& row : rows)
    {
        if (std::find(selected.begin(), selected.end(), row->track) == selected.end())
            continue;
        juce::Rectangle<int> r;
        // The two end buttons are enough, as their union covers the columns between them. Buttons
        // without a size are left out of it.
        for (int column : { a, b })
        {
            auto& button = *row->stepButtons[(size_t) column];
            if (button.getWidth() > 0 && button.getHeight() > 0)
                r = r.isEmpty() ? getLocalArea(&button, button.getLocalBounds())
                                : r.getUnion(getLocalArea(&button, button.getLocalBounds()));
        }
        cells.emplace_back((float) r.getX() - 2.0f, (float) r.getY() - 1.0f,
                           std::max((float) r.getWidth() + 4.0f, 0.0f), std::max((float) r.getHeight() + 2.0f, 0.0f));
    }
    paintStepGrid(g, cells);
}

void BeatEditorContainerView::selectTab(BeatEditorTab tab)
{
    const int k = (int) tab;
    // Set before the early return, so that the lit button matches the tab even when the shown tab
    // is clicked again.
    for (size_t i = 0; i < tabButtons.size(); ++i)
        tabButtons[i]->setToggleState((int) i == k, juce::dontSendNotification);
    if (tab == getShownTab())
        return;
    // A selection doesn't carry over to another tab: ending the mode also drops the tracks, lanes
    // and step range.
    if (regionModeButton.getToggleState())
        setSelectionMode(false);

    const bool wasFx = fxTabActive;
    // getShownTab is derived from these three flags, so they must be updated together and before
    // anything below asks for the shown tab.
    fxTabActive = tab == BeatEditorTab::fx;
    lockTabActive = tab == BeatEditorTab::lock;
    paramTabActive = tab == BeatEditorTab::param;
    repaint();

    const auto shown = childrenShownOnTab(tab);
    for (auto& row : rows)
        row->setVisible(shown.rows);
    stepParamsView.setVisible(shown.stepParams);
    stepLocksView.setVisible(shown.stepLocks);
    motionsButton.setVisible(shown.stepLocks);
    fxView.setVisible(shown.fx);
    fxMuteButton.setVisible(shown.fx);
    lockTrackButton.setVisible(shown.lockTrack);
    lockTrackPreviousButton.setVisible(shown.lockTrack);
    lockTrackNextButton.setVisible(shown.lockTrack);

    if (tab == BeatEditorTab::step)
    {
        // Tracks selected while another tab was open switch the mode back on.
        clearSelection();
        setSelectionMode(projectState.countSelectedTracks() > 0);
    }
    else
        unmuteAllButton.setVisible(false);
    repaint();
    // Reports only entering or leaving FX; going from PARAM to LOCK is silent.
    if (wasFx != fxTabActive && onFxTabChanged)
        onFxTabChanged(fxTabActive);
}

// A project without an FX rack node counts as not muted, since a missing child yields the default
// value.
bool BeatEditorContainerView::isFxMuted() const
{
    return (bool) projectState.getProjectState().getChildWithName(keys::FXRack).getProperty(keys::Muted, false);
}

void BeatEditorContainerView::toggleFxMute()
{
    const bool muted = isFxMuted();
    auto& undo = projectState.undoManager;
    undo.beginNewTransaction(muted ? "Unmute FX" : "Mute FX");
    auto project = projectState.getProjectState();
    auto rack = project.getChildWithName(keys::FXRack);
    // Properties can't be set on an invalid tree, so the rack node is created on first use. The
    // append and the property change share the transaction opened above, and one undo reverts
    // both.
    if (! rack.isValid())
    {
        rack = juce::ValueTree(keys::FXRack);
        project.appendChild(rack, &undo);
    }
    rack.setProperty(keys::Muted, ! muted, &undo);
}

void BeatEditorContainerView::unmuteAll()
{
    // In solo mode the mutes are left alone, in line with updateUnmuteAllButton, which hides the
    // button then.
    if (projectState.isInSoloMode())
        return;
    for (int t = 0; t < kNumTracks; ++t)
        projectState.setTrackMute(t, false);
    unmuteAllButton.setVisible(false);
}

void BeatEditorContainerView::refreshRandomiserButton()
{
    randomiserButton.setToggleState(projectState.getRandomiserCycles() > 0, juce::dontSendNotification);
}

juce::Rectangle<int> BeatEditorContainerView::motionsAnchor() const
{
    const auto screen = getScreenBounds();
    return { screen.getRight() + 4, motionsButton.getScreenBounds().getBottom(), 1, 1 };
}

// The callbacks capture this, and the lane views that hold them are members, so they can't outlive
// the container.
void BeatEditorContainerView::installLaneCallbacks(LaneSelectionCallbacks& callbacks, std::function<void()> openMenu)
{
    callbacks.onSelectionChanged = [this] { onLaneSelectionChanged(); };
    callbacks.onSelectionCleared = [this] { setSelectionMode(false); };
    callbacks.onStepRangeDragged = [this](int a, int b) { onStepRangeDragged(a, b); };
    callbacks.getSelectedStepRange = [this] { return getSelectedStepRange(); };
    callbacks.onSelectionMenuRequested = std::move(openMenu);
}

// An out-of-range row is clamped to the first or last one, so the caller always gets a preset.
int BeatEditorContainerView::getFXRowPreset(int row) const
{
    return fxView.rowPreset[(size_t) std::clamp(row, 0, kNumFXRows - 1)];
}

void BeatEditorContainerView::setFXRowPreset(int row, int preset) { fxView.selectRowPreset(row, preset); }

int BeatEditorContainerView::currentPad() const { return projectState.getSelectedBeat(); }
} // namespace quillon
