// How the beat editor follows the project and the playing sequencer.
#include "ui/beateditor/BeatEditorContainerView.h"

#include <algorithm>

#include "engine/parameters/ParameterLockBases.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/TransportView.h"
#include "model/BeatBars.h"
#include "model/Keys.h"
#include "patterns/LockBaseValues.h"
#include "ui/beateditor/BarOverviewLayout.h"
#include "ui/beateditor/PitchSelectorComponent.h"
#include "ui/beateditor/PlayPosition.h"

namespace quillon
{
// A new project can change everything on show, so the selection mode, rows, randomiser button,
// bottom panel and mute button are all brought up to date.
void BeatEditorContainerView::onDidSetProjectState()
{
    setSelectionMode(projectState.countSelectedTracks() > 0);
    repaint();
    reloadRows();
    refreshRandomiserButton();
    bottomPanel.reload();
    fxMuteButton.setToggleState(isFxMuted(), juce::dontSendNotification);
}

// An edit to a pad other than the shown one changes nothing on screen and is dropped here.
void BeatEditorContainerView::onDidSetBeat(int beat)
{
    if (beat != currentPad())
        return;
    reloadRows();
    bottomPanel.reload();
}

void BeatEditorContainerView::onDidSetBeatTrack(int beat, int track)
{
    // The other pads are not on screen, so their edits end here.
    if (beat != currentPad())
        return;
    if (ProjectStateService::isTrack(track))
    {
        // Rows run opposite to tracks: track 0 sits in row kNumTracks - 1 and the last track in
        // row 0. Only the row of the changed track is set up again.
        const auto bars = splitBeatIntoBars(projectState.beatSlots, beat, barCount, false);
        configureRow(kNumTracks - 1 - track, projectState.getSelectedBeatEditorBar(), bars);
    }
    // The panel reloads even when the track number was out of range and no row was touched.
    bottomPanel.reload();
}

void BeatEditorContainerView::onDidChangeTrackPitch(int track, int note)
{
    // The check must come before the index: a negative or too large track would point outside rows
    // once cast to size_t.
    if (ProjectStateService::isTrack(track))
        rows[(size_t) (kNumTracks - 1 - track)]->pitchButton.setNote(note);
}

void BeatEditorContainerView::onDidClickTrackPitch(int track, juce::Component* anchor, PitchSelectorComponent* control)
{
    // The owner opens the selector; without one nothing opens and the button goes off again.
    if (delegate != nullptr)
        delegate->onDidSelectTrackPitch(track, anchor, control);
    else if (control != nullptr)
        control->onDidClosePitchSelector();
}

void BeatEditorContainerView::onDidChangeBeatFX(int)
{
    fxMuteButton.setToggleState(isFxMuted(), juce::dontSendNotification);
}

void BeatEditorContainerView::onDidChangeHeld()
{
    // The flags are indexed by track, so each row looks itself up by its own track and not by its
    // place in the list.
    const auto held = projectState.getHeldTracks();
    for (auto& row : rows)
        row->holdButton.setHeld(held[(size_t) row->track]);
}

void BeatEditorContainerView::onDidRequestClearSelection() { clearSelection(); }

void BeatEditorContainerView::onDidChangeTrackStates()
{
    // While isChangingSelectionMode is set, track changes do not start another mode change from
    // here. On the other tabs the mode is left alone too.
    if (! isChangingSelectionMode && getShownTab() == BeatEditorTab::step)
    {
        const bool anySelected = projectState.countSelectedTracks() > 0;
        // The mode is set only when it differs from what the button shows, so a change from two
        // selected tracks to three leaves it as it is.
        if (anySelected != regionModeButton.getToggleState())
            setSelectionMode(anySelected);
    }
    updateUnmuteAllButton();
    repaint();
}

// The pad is split into bars once and the result shared by the rows, which then show the chosen
// bar.
void BeatEditorContainerView::onDidSelectBar(int bar)
{
    const auto bars = splitBeatIntoBars(projectState.beatSlots, currentPad(), barCount, false);
    for (int i = 0; i < kNumTracks; ++i)
        configureRow(i, bar, bars);
    repaint();
}

// A change made off the message thread is posted to it, because the handler repaints and reloads
// components. Only the property name travels along, and the weak reference drops the call if the
// view is gone by then.
void BeatEditorContainerView::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        handlePropertyChange(property);
        return;
    }
    juce::MessageManager::callAsync([weak = juce::WeakReference<BeatEditorContainerView>(this), property] {
        if (auto* view = weak.get())
            view->handlePropertyChange(property);
    });
}

void BeatEditorContainerView::handlePropertyChange(const juce::Identifier& property)
{
    // These two properties change which beat the rows show, so they need a full reload; other
    // properties only refresh the randomiser button.
    if (property == keys::IsBeatGeneratedKey || property == keys::SelectedGeneratedBeatSlotID)
    {
        repaint();
        reloadRows();
    }
    refreshRandomiserButton();
}

int BeatEditorContainerView::loopStartBar(int pad) const
{
    return (int) projectState.getBeat(pad).getProperty(keys::StartBeatKey, 0);
}

int BeatEditorContainerView::loopEndBar(int pad) const
{
    // A pad without a stored end loops to its last bar, barCount - 1, just as a missing start
    // reads as bar 0.
    return (int) projectState.getBeat(pad).getProperty(keys::EndBeatKey, barCount - 1);
}

// Runs on each timer tick: it reads the transport once, moves the queued mark and playhead,
// follows the playing bar and then updates the lanes of the shown tab.
void BeatEditorContainerView::timerCallback()
{
    // The word is read once and decoded twice. The first pass only finds the pad, whose loop start
    // the second pass needs; a second read could mix two moments of playback.
    const auto word = transport.playhead();
    const int playedPad = decodePlayPosition(word, 0).pad;
    const auto position = decodePlayPosition(word, playedPad >= 0 ? loopStartBar(playedPad) : 0);
    const int step = position.step;
    const bool playing = transport.isPlaying();
    const bool follow = processor.followPlayhead;

    // Step 37 gives 37 / 16 = bar 2. A step outside 0 to 127 keeps the followed bar, so it causes
    // no jump.
    const int bar = step >= 0 && step <= 127 ? step / 16 : followedBar;
    const int playBar = playing ? bar : -1;

    const int pad = currentPad();
    const int queued = transport.nextBar();
    // The queued bar counts from the loop start: with a loop from bar 2, queued bar 1 marks bar 3.
    // With nothing queued the mark is -1.
    const int mark = queued >= 0 ? loopStartBar(pad) + queued : -1;
    if (mark != bottomPanel.queuedBar)
    {
        bottomPanel.queuedBar = mark;
        bottomPanel.repaint();
    }

    const auto playhead = overview::playheadBounds(bottomPanel.getLayout(), playBar >= 0, playBar, loopStartBar(pad),
                                                   loopEndBar(pad), transport.loopProgress());
    // A stopped transport arrives here as bar -1 and hides the playhead, as does a bar past 7.
    if (playBar < 0 || playBar > 7)
    {
        bottomPanel.playhead.setBounds({});
        bottomPanel.playhead.setVisible(false);
    }
    else
    {
        bottomPanel.playhead.setBounds(playhead);
        bottomPanel.playhead.setVisible(true);
    }

    // Ticks within the same step skip this block, so following and marking happen once per step.
    if (step != lastPlayStep)
    {
        // A gesture keeps its bar until the release; the next step after it follows.
        if (bar != followedBar && follow && ! isGestureHoldingBar())
            followBar(bar);
        markPlayingSteps(step, true);
    }
    // Stopping need not change the step, so the marks are cleared on each stopped tick; buttons
    // already clear are not repainted.
    if (! playing)
        markPlayingSteps(-1, false);
    lastPlayStep = step;

    if (getShownTab() != BeatEditorTab::step)
        updateLanes(position.pad, step, playing);
}

bool BeatEditorContainerView::isGestureHoldingBar() const
{
    // Only a shown view counts: one hidden mid-gesture never hears its release.
    const auto holds = [](const juce::Component& view, bool active) { return active && view.isVisible(); };
    // Rows and marquee count only on the step tab, while the three lane views count whenever they
    // are visible.
    const bool stepTab = getShownTab() == BeatEditorTab::step;
    if (stepTab && marquee.anchorRow >= 0)
        return true;
    for (const auto& row : rows)
        if (stepTab && holds(*row, row->isGestureActive()))
            return true;
    return holds(stepParamsView, stepParamsView.isGestureActive())
           || holds(stepLocksView, stepLocksView.isGestureActive()) || holds(fxView, fxView.isGestureActive());
}

void BeatEditorContainerView::followBar(int bar)
{
    const auto bars = splitBeatIntoBars(projectState.beatSlots, currentPad(), barCount, false);
    projectState.setSelectedBar(bar);
    bottomPanel.repaint();
    // timerCallback compares against followedBar, so setting it here stops the same bar from being
    // followed again on the next step.
    followedBar = bar;
    for (int i = 0; i < kNumTracks; ++i)
        configureRow(i, followedBar, bars);
    repaint();
}

void BeatEditorContainerView::markPlayingSteps(int step, bool playing)
{
    for (auto& row : rows)
        for (auto& button : row->stepButtons)
        {
            // With playing false no button matches, which clears the marks. Only buttons whose
            // mark changes are repainted.
            const bool mark = playing && button->step == step;
            if (button->isPlaying != mark)
            {
                button->isPlaying = mark;
                button->repaint();
            }
        }
}

void BeatEditorContainerView::updateLanes(int playedPad, int step, bool playing)
{
    const int shown = projectState.getSelectedBeatEditorBar();
    const int pad = currentPad();
    // The column is shown only if the playing pad and bar are both the ones on screen. With bar 2
    // shown, step 37 lands in column 37 % 16 = 5; otherwise the column is -1.
    const bool inShownBar = step >= 0 && playing && step / 16 == shown && pad == playedPad;
    if (shown != lastLaneBar)
    {
        lastLaneBar = shown;
        repaint();
    }
    const int column = inShownBar ? step % 16 : -1;
    const int track = processor.selectedInstrument;

    // The flags are tested in the order shownTab uses. The FX lanes belong to no track, so this
    // branch returns before the track button is updated.
    if (fxTabActive)
    {
        if (fxView.beat != pad || fxView.bar != shown)
            fxView.reload(pad, shown);
        if (fxView.playheadStep != column)
        {
            fxView.playheadStep = column;
            fxView.repaint();
        }
        return;
    }

    int laneTrack = track;
    if (lockTabActive)
    {
        // The lanes reload only when pad, bar or track differs from what they hold, which keeps
        // ordinary ticks cheap.
        if (stepLocksView.beat != pad || stepLocksView.bar != shown || stepLocksView.track != track)
            stepLocksView.reload(pad, shown, track);
        // The track is clamped because it indexes the base values on the next line.
        laneTrack = std::clamp(stepLocksView.track, 0, kNumTracks - 1);
        // Base values are read on every tick, so a parameter changed elsewhere shows up here
        // without a notification; the comparison limits repaints to real changes.
        const auto bases = readLockBases(processor.parameters)[(size_t) laneTrack];
        if (column != stepLocksView.playheadStep || bases != stepLocksView.baseValues)
        {
            stepLocksView.playheadStep = column;
            stepLocksView.baseValues = bases;
            stepLocksView.repaint();
        }
    }
    else if (paramTabActive)
    {
        if (stepParamsView.beat != pad || stepParamsView.bar != shown || stepParamsView.track != track)
            stepParamsView.reload(pad, shown, track);
        laneTrack = std::clamp(stepParamsView.track, 0, kNumTracks - 1);
        if (stepParamsView.playheadStep != column)
        {
            stepParamsView.playheadStep = column;
            stepParamsView.repaint();
        }
    }
    const auto name = defaultPadNames(laneTrack);
    if (lockTrackButton.getButtonText() != name)
    {
        lockTrackButton.setButtonText(name);
        lockTrackButton.repaint();
    }
}
} // namespace quillon
