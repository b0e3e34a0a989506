/*
 * Runs the strip of pads and the side area next to it, where the master strip, the pad note panel
 * and the swing panel take turns. Changes reach it through project, export and tree listeners, and
 * each refreshes just the pads or panels it concerns. Clicks on pads go the other way, to the
 * project, the processor and the delegate. Note learning ties pads, note panel and noteLearn
 * together, so it should be ended through stopNoteLearning. A timer polls the transport for the
 * queued pad.
 */
#include "ui/beateditor/BeatThumbnailContainerView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/TransportView.h"
#include "model/PadEdits.h"

namespace quillon
{
namespace
{
// About 30 polls a second, since 1000 / 33 is roughly 30.
constexpr int queuedPadPollMs = 33;

juce::File renderedFile(const ProjectStateService& projectState, int pad)
{
    // A default File stands for a pad without a render; callers compare against it.
    return projectState.isRenderedBeat(pad) ? juce::File(projectState.renderedBeatFiles[(size_t) pad]) : juce::File();
}
} // namespace

// Side panels can be handed in; with null the strip makes its own. Listeners are added last, so
// that a callback finds pads and panels already in place.
BeatThumbnailContainerView::BeatThumbnailContainerView(QuillonAudioProcessor& owner, ProjectStateService& project,
                                                       BeatThumbnailContainerViewDelegate* stripDelegate,
                                                       AudioExportService& exports,
                                                       std::unique_ptr<PadStripPanels> sidePanels)
    : processor(owner), transport(owner.transportView), projectState(project), delegate(stripDelegate),
      exportService(exports),
      panels(sidePanels != nullptr ? std::move(sidePanels) : makePadStripPanels(owner, project)),
      noteLearn(owner.pitchListen, owner.lastNoteOn), temporaryState(project.temporaryState),
      superTemporaryState(project.superTemporaryState)
{
    // The drag image is used at its own size, and the final false keeps the drag inside this
    // window.
    startPadDrag = [this](const juce::var& description, juce::Component& source, const juce::Image& image) {
        startDragging(description, &source, juce::ScaledImage(image, 1.0), false);
    };

    for (int pad = 0; pad < kNumPads; ++pad)
    {
        // Pads are added in order, so the position in pads equals the pad number; later code
        // relies on this when it writes pads[pad].
        auto* view = pads.add(new BeatThumbnailViewV2(pad, this));
        addAndMakeVisible(view);
    }
    preloadRenderedPads();
    reloadAllPads();

    addAndMakeVisible(panels->getMasterStrip());
    // The note and swing panels are added hidden, which leaves the master strip as the panel shown
    // at the start.
    addChildComponent(panels->getPadNotePanel());
    addChildComponent(panels->getSwingTracksPanel());
    panels->onPadNotesClosed = [this] { onPadNotesClosed(); };
    panels->onEditSwing = [this] { onEditSwing(); };
    panels->onSwingDone = [this] { onSwingDone(); };
    panels->refreshSwingTracksPanel();

    _queuedPadPoll.callback = [this] { _pollQueuedPad(); };
    _queuedPadPoll.startTimer(queuedPadPollMs);

    // JUCE ties a listener to the ValueTree object it was added to, so the destructor removes it
    // from these same members.
    temporaryState.addListener(this);
    superTemporaryState.addListener(this);
    projectState.addListener(this);
    exportService.addListener(this);
}

BeatThumbnailContainerView::~BeatThumbnailContainerView()
{
    // Listeners and timer stop first, so no callback can reach panels or pads that are being taken
    // down.
    exportService.removeListener(this);
    temporaryState.removeListener(this);
    superTemporaryState.removeListener(this);
    projectState.removeListener(this);
    _queuedPadPoll.stopTimer();
    // The panels go before the pads; they are children until then.
    for (auto* panel : { &panels->getMasterStrip(), &panels->getPadNotePanel(), &panels->getSwingTracksPanel() })
        removeChildComponent(panel);
    panels.reset();
}

//==================================================================================================
void BeatThumbnailContainerView::resized()
{
    for (int pad = 0; pad < kNumPads; ++pad)
        pads[pad]->setBounds(padstrip::padBounds(pad, getWidth()));
    padsAreaHeight = padstrip::padsAreaHeight;
    // The three panels share one area, since only one of them is visible at a time.
    const auto area = padstrip::panelBounds(getWidth(), getHeight());
    for (auto* panel : { &panels->getMasterStrip(), &panels->getPadNotePanel(), &panels->getSwingTracksPanel() })
        panel->setBounds(area);
    refreshSelection();
}

void BeatThumbnailContainerView::visibilityChanged()
{
    // Only hiding matters here: it ends a running note learn and puts the master strip back
    // without taking the focus.
    if (isVisible())
        return;
    if (panels->isLearning())
        stopNoteLearning();
    panels->refreshSwingTracksPanel();
    showPanel(SidePanel::master, false);
}

void BeatThumbnailContainerView::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // Off the message thread the call is posted, carrying only the tree's type and the property.
    // The safe pointer skips it if the strip has been deleted meanwhile.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        handleTreeChange(tree.getType(), property);
        return;
    }
    juce::MessageManager::callAsync(
        [safe = juce::Component::SafePointer<BeatThumbnailContainerView>(this), type = tree.getType(), property] {
            if (safe != nullptr)
                safe->handleTreeChange(type, property);
        });
}

void BeatThumbnailContainerView::handleTreeChange(const juce::Identifier& treeType, const juce::Identifier& property)
{
    // Trees are told apart by type, because the type is all that a posted change brings with it.
    if (treeType == temporaryState.getType())
    {
        if (property == keys::SelectedGeneratedBeatSlotID)
            refreshSelection();
        else if (property == keys::MidiModeKey)
            refreshMidiMode();
    }
    else if (treeType == superTemporaryState.getType() && property == keys::IsBeatGeneratedKey)
    {
        // A change of the generated flag can alter the content of every pad, so all are read
        // again.
        reloadAllPads();
    }
}

//==================================================================================================
void BeatThumbnailContainerView::reloadAllPads()
{
    // The locks are fetched once for the whole pass, so the pads show one consistent set.
    const auto locks = processor.getBeatLocks();
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        auto& view = *pads[pad];
        view.setEmpty(! padedits::padHasEvents(projectState, pad));
        view.setNoteText(padstrip::noteText(projectState.getBeatPitch(pad)));
        view.setPadName(padedits::padName(projectState, pad));
        view.setLocked(locks[(size_t) pad]);
    }
    refreshMidiMode();
    panels->refreshPadNotePanel();
}

void BeatThumbnailContainerView::refreshSelection()
{
    selectedPad = projectState.getSelectedBeat();
    for (auto* view : pads)
        view->setSelected(view->index == selectedPad);
}

void BeatThumbnailContainerView::refreshMidiMode()
{
    const bool on = projectState.getMidiMode();
    for (auto* view : pads)
        view->setMidiMode(on);
    // Turning MIDI mode off also ends a running note learn, so no pad stays marked as the target.
    if (! on && panels->isLearning())
        stopNoteLearning();
}

void BeatThumbnailContainerView::refreshPadNames()
{
    for (auto* view : pads)
        view->setPadName(padedits::padName(projectState, view->index));
}

void BeatThumbnailContainerView::refreshEmpty(int pad)
{
    if (ProjectStateService::isPad(pad))
        pads[pad]->setEmpty(! padedits::padHasEvents(projectState, pad));
}

void BeatThumbnailContainerView::preloadRenderedPads()
{
    // Pads without a render are skipped; the others have their file handed to the processor under
    // the pad's own number.
    for (int pad = 0; pad < kNumPads; ++pad)
        if (const auto file = renderedFile(projectState, pad); file != juce::File())
            processor.preloadAudioBufferForSlot(pad, file);
}

void BeatThumbnailContainerView::onDidSetProjectState()
{
    // The whole strip is read again because any pad may differ in the new project, and renders are
    // preloaded just as in the constructor.
    reloadAllPads();
    panels->refreshSwingTracksPanel();
    preloadRenderedPads();
}

void BeatThumbnailContainerView::onDidSetBeat(int beat) { refreshEmpty(beat); }
void BeatThumbnailContainerView::onDidSetBeatTrack(int beat, int) { refreshEmpty(beat); }

void BeatThumbnailContainerView::onDidChangeBeatPitch(int beat, int)
{
    if (ProjectStateService::isPad(beat))
        pads[beat]->setNoteText(padstrip::noteText(projectState.getBeatPitch(beat)));
    // The note panel is refreshed even if the beat is not a pad and no thumbnail was changed.
    panels->refreshPadNotePanel();
}

void BeatThumbnailContainerView::onDidChangeMidiMode() { refreshMidiMode(); }
void BeatThumbnailContainerView::onDidChangeSwing() { panels->refreshSwingTracksPanel(); }
void BeatThumbnailContainerView::onDidChangePadNames() { refreshPadNames(); }

//==================================================================================================
void BeatThumbnailContainerView::onDidClickThumbnail(int pad)
{
    if (! ProjectStateService::isPad(pad))
        return;
    // Clicking the selected pad again skips this step, but the processor is still synced and the
    // delegate still told.
    if (pad != projectState.getSelectedBeat())
    {
        projectState.setSelectedBeat(pad);
        refreshSelection();
    }
    // The selected pad too: the host may have moved the sequencer to another pad meanwhile.
    processor.syncSelectedBeat();
    if (delegate != nullptr)
        delegate->onDidSelectPad(pad);
}

void BeatThumbnailContainerView::onDidToggleThumbnailLock(int pad)
{
    if (! ProjectStateService::isPad(pad))
        return;
    auto& view = *pads[pad];
    // The view flips first and its new state is what the processor receives, so the two agree
    // after the click.
    view.setLocked(! view.isLocked);
    processor.setBeatLocked(pad, view.isLocked);
}

// A click starts learning for the pad, moves learning over from another pad, or stops it if this
// pad was already learning. Going from pad 3 to pad 5 releases the code of 3, starts that of 5 and
// moves the mark.
void BeatThumbnailContainerView::onDidClickThumbnailNote(int pad)
{
    if (! ProjectStateService::isPad(pad))
        return;
    const int learning = panels->isLearning() ? panels->getLearningPad() : -1;
    if (learning == pad)
    {
        stopNoteLearning();
        return;
    }
    // Only our own code is given back: a listen another view took meanwhile stays.
    if (learning >= 0)
        noteLearn.release(NoteLearn::padCode(learning));
    noteLearn.start(NoteLearn::padCode(pad));
    panels->startLearning(pad);
    for (auto* view : pads)
        view->setNoteLearnTarget(view->index == pad);
    showPanel(SidePanel::padNotes, true);
}

void BeatThumbnailContainerView::stopNoteLearning()
{
    // The pad is read before stopLearning, as its code is needed for the release.
    const int pad = panels->getLearningPad();
    if (pad >= 0)
        noteLearn.release(NoteLearn::padCode(pad));
    panels->stopLearning();
    onPadNotesClosed();
}

// Runs both when the note panel reports its closing and at the end of stopNoteLearning, so either
// way the marks go and the master strip returns.
void BeatThumbnailContainerView::onPadNotesClosed()
{
    for (auto* view : pads)
        view->setNoteLearnTarget(false);
    showPanel(SidePanel::master, false);
}

void BeatThumbnailContainerView::onEditSwing()
{
    // Learning has to stop first: stopNoteLearning brings up the master strip, and doing it later
    // would hide the swing panel again.
    if (panels->isLearning())
        stopNoteLearning();
    panels->refreshSwingTracksPanel();
    showPanel(SidePanel::swing, true);
}

void BeatThumbnailContainerView::onSwingDone()
{
    panels->refreshSwingTracksPanel();
    showPanel(SidePanel::master, false);
}

void BeatThumbnailContainerView::showPanel(SidePanel panel, bool focus)
{
    auto& master = panels->getMasterStrip();
    auto& notes = panels->getPadNotePanel();
    auto& swing = panels->getSwingTracksPanel();
    // Exactly one of the three comparisons holds, so showing one panel hides the other two.
    master.setVisible(panel == SidePanel::master);
    notes.setVisible(panel == SidePanel::padNotes);
    swing.setVisible(panel == SidePanel::swing);
    if (! focus)
        return;
    auto& shown = panel == SidePanel::padNotes ? notes : panel == SidePanel::swing ? swing : master;
    // The focus is taken only when the panel is really on screen, because a component that is not
    // showing cannot hold it. Visibility must therefore be set before this point.
    if (shown.isShowing())
        shown.grabKeyboardFocus();
}

//==================================================================================================
void BeatThumbnailContainerView::_pollQueuedPad()
{
    // Both values are read once before the loop, so all pads get their mark from the same reading.
    const int next = transport.pendingSwitch();
    const double position = transport.beatPosition();
    for (auto* view : pads)
        view->setQueuedMark(padstrip::queuedMarkFor(view->index, next, position));
}

//==================================================================================================
void BeatThumbnailContainerView::onDidStartExport()
{
    // During an export the strip is dimmed and neither it nor its children take clicks;
    // onDidFinishExport undoes both.
    setAlpha(0.4f);
    setInterceptsMouseClicks(false, false);
}

void BeatThumbnailContainerView::onDidFinishExport()
{
    setAlpha(1.0f);
    setInterceptsMouseClicks(true, true);
}

void BeatThumbnailContainerView::onDidClearBeatAudio(int pad)
{
    if (! ProjectStateService::isPad(pad))
        return;
    // The slot is emptied by a command with null audio, queued for the processor instead of
    // changing the slot from here.
    auto command = EngineCommand::make(EngineCommand::SetSlotAudio);
    command.slot = pad;
    command.slotAudio = nullptr;
    processor.pushCommand(command);
}
} // namespace quillon
