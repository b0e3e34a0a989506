/*
 * Joins the header buttons, the track tiles, the sound editor and the send and LFO panels into one
 * area with a single selected track and a single page. Clicks on tiles and routing buttons end in
 * selectTrack, which hands the track to the children and then re-reads sample and routing.
 * showPage decides which panels are seen, and updateMidiModeButton combines page and routing for
 * the sample row. Assigning an LFO starts on its panel, moves to the sound page for the knob click
 * and returns when the editor reports the end.
 */
#include "ui/instrument/InstrumentContainerView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "model/Keys.h"
#include "model/ProjectStateService.h"
#include "ui/instrument/InstrumentAreaLayout.h"
#include "ui/instrument/InstrumentIcons.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/TopBarIcons.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
InstrumentContainerView::InstrumentContainerView(QuillonAudioProcessor& owner, ProjectStateService& project,
                                                 CustomLookAndFeel& theme, std::function<void()> incompatibleSample)
    : processor(owner), projectState(project), onIncompatibleSample(std::move(incompatibleSample)),
      thumbnails(owner, project, [this](int track) { onThumbnailSelected(track); }), editView(owner, project, theme),
      sendsPanel(owner, theme), lfoPanel(owner, theme)
{
    // Buttons and callbacks are set up before any child is added, and the sends and LFO panels are
    // added hidden, which matches the initial soundPage without a call to showPage.
    setUpButtons();
    setOpaque(true);
    wireReactions();

    addAndMakeVisible(thumbnails);
    addAndMakeVisible(editView);
    addChildComponent(sendsPanel);
    addChildComponent(lfoPanel);
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &previousSampleButton, &sampleLabel, &nextSampleButton, &drumKitsButton, &sendsButton, &lfoButton,
             &importButton, &allAudioButton, &allMidiButton, &auditionButton, &midiModeButton })
        addAndMakeVisible(child);

    processor.kitActions.kitChangeBroadcaster.addChangeListener(this);
    // Fills the sample label and waveform for track 0, since selectTrack has not run yet.
    refresh();
}

InstrumentContainerView::~InstrumentContainerView()
{
    // The timer stops first so that it cannot fire for the same pending step. Passing false below
    // applies the option directly in this call, while the members it uses still exist.
    stopTimer();
    processor.kitActions.kitChangeBroadcaster.removeChangeListener(this);
    if (pendingSampleOption >= 0)
        loadPendingSample(false);
}

void InstrumentContainerView::setUpButtons()
{
    previousSampleButton.icon.emplace<theme::SvgIcon>(icons::previous);
    nextSampleButton.icon.emplace<theme::SvgIcon>(icons::next);
    auditionButton.icon.emplace<theme::SvgIcon>(icons::headphones);
    auditionButton.accentOnState = true;

    sampleLabel.setFont(theme::Fonts::regular(12.0f));
    sampleLabel.setColour(juce::Label::textColourId, theme::Palette::textSecondary);
    sampleLabel.setJustificationType(juce::Justification::centred);
    sampleLabel.setMouseCursor(juce::MouseCursor::PointingHandCursor);

    const std::pair<juce::SettableTooltipClient*, const char*> tooltips[] {
        { &previousSampleButton, "inst.samplePrev" },
        { &nextSampleButton, "inst.sampleNext" },
        { &sampleLabel, "inst.sample" },
        { &drumKitsButton, "inst.kits" },
        { &sendsButton, "inst.sends" },
        { &lfoButton, "inst.lfo" },
        { &importButton, "inst.import" },
        { &allAudioButton, "inst.allAudio" },
        { &allMidiButton, "inst.allMidi" },
    };
    for (const auto& [client, key] : tooltips)
        client->setTooltip(helpText(key));

    // The button starts from the stored setting, and the tooltip is chosen afterwards because its
    // text depends on the toggle state.
    const bool audition = processor.settings.getBoolValue(settingskeys::auditionTrackOnSelect, false);
    auditionButton.setToggleState(audition, juce::dontSendNotification);
    _updateAuditionTooltip();
}

void InstrumentContainerView::wireReactions()
{
    previousSampleButton.onClick = [this] { _stepSample(-1); };
    nextSampleButton.onClick = [this] { _stepSample(+1); };
    sampleLabel.onClick = [this] { _showSampleBrowser(); };
    drumKitsButton.onClick = [this] {
        if (onShowDrumKits)
            onShowDrumKits();
    };
    // A second click on the button of the open page goes back to the sound page; lfoButton works
    // the same way.
    sendsButton.onClick = [this] { showPage(page == sendsPage ? soundPage : sendsPage); };
    lfoButton.onClick = [this] { showPage(page == lfoPage ? soundPage : lfoPage); };
    importButton.onClick = [this] {
        if (onShowSampleBrowser)
            onShowSampleBrowser(selectedTrack);
        else
            _chooseSampleFile();
    };
    allAudioButton.onClick = [this] {
        projectState.setAllTracksMidiRouted(false);
        // Selecting the same track again makes the editor re-read its routing, so knobs and MIDI
        // settings swap at once.
        selectTrack(selectedTrack);
    };
    allMidiButton.onClick = [this] {
        projectState.setAllTracksMidiRouted(true);
        selectTrack(selectedTrack);
    };
    auditionButton.onClick = [this] { toggleAudition(); };
    midiModeButton.onClick = [this] {
        // The track is copied first so that the routing read, the routing write and the
        // reselection all concern the same one.
        const int track = selectedTrack;
        projectState.setTrackMidiRouted(track, ! projectState.getTrackMidiRouting(track));
        selectTrack(track);
    };

    thumbnails.onRightClick = [this](int track) { _showThumbnailMenu(track); };
    lfoPanel.onAssign = [this](int lfo) { _startLfoAssign(lfo); };
    editView.onFileDropped = [this](const juce::File& file) { _useCustomSample(file.getFullPathName()); };
    editView.waveform.onFileLooked = [this] { _updateSampleStatus(); };
    editView.onFileRejected = [this] {
        if (onIncompatibleSample)
            onIncompatibleSample();
    };
    editView.onOpenEq = [this](int track) {
        if (onShowEqEditor)
            onShowEqEditor(track);
    };
    // Runs just for an assignment that ended with notify set; a quiet cancel stays on the current
    // page.
    editView.onAssignFinished = [this] { showPage(lfoPage); };
}

void InstrumentContainerView::paint(juce::Graphics& g) { g.fillAll(theme::Palette::windowBackground); }

void InstrumentContainerView::resized()
{
    const auto l = InstrumentAreaLayout::forSize(getWidth(), getHeight());
    allAudioButton.setBounds(l.allAudio);
    allMidiButton.setBounds(l.allMidi);
    auditionButton.setBounds(l.audition);
    drumKitsButton.setBounds(l.drumKits);
    lfoButton.setBounds(l.lfo);
    sendsButton.setBounds(l.sends);
    // Both panels get the same body rectangle, which works because showPage makes at most one of
    // them visible.
    sendsPanel.setBounds(l.body);
    lfoPanel.setBounds(l.body);
    thumbnails.setBounds(l.strip);
    editView.setBounds(l.editor);
    previousSampleButton.setBounds(l.previous);
    sampleLabel.setBounds(l.label);
    nextSampleButton.setBounds(l.next);
    importButton.setBounds(l.import);
    midiModeButton.setBounds(l.mode);
}

void InstrumentContainerView::showPage(int newPage)
{
    page = newPage;
    thumbnails.setVisible(page == soundPage);
    editView.setVisible(page == soundPage);
    sendsPanel.setVisible(page == sendsPage);
    lfoPanel.setVisible(page == lfoPage);
    sendsButton.setToggleState(page == sendsPage, juce::dontSendNotification);
    lfoButton.setToggleState(page == lfoPage, juce::dontSendNotification);
    // The sample row and the mode button depend on the page as well as on the routing, so they
    // must be worked out again after page has changed.
    updateMidiModeButton();
}

void InstrumentContainerView::selectTrack(int track)
{
    // Stored before anything else because refresh and updateMidiModeButton read selectedTrack. An
    // index outside the tracks is clamped, so -1 selects track 0.
    selectedTrack = juce::jlimit(0, kNumTracks - 1, track);
    thumbnails.setSelectedTrack(selectedTrack);
    editView.setInstrument(selectedTrack);
    // setInstrument does not touch the name label, so its text is set here.
    editView.nameLabel.setText(defaultPadNames(selectedTrack), juce::dontSendNotification);
    refresh();
    updateMidiModeButton();
}

void InstrumentContainerView::onThumbnailSelected(int track)
{
    selectTrack(track);
    // Audition happens on this path alone: selections made by code go straight to selectTrack and
    // stay silent. A track routed to MIDI is skipped as well.
    if (auditionButton.getToggleState() && ! projectState.getTrackMidiRouting(track))
        processor.trackSamples.auditionTrack(track);
}

void InstrumentContainerView::updateMidiModeButton()
{
    const bool routed = projectState.getTrackMidiRouting(selectedTrack);
    // The caption names the mode a click switches to, not the current one: a routed track shows
    // "Audio".
    const juce::String text = routed ? "Audio" : "MIDI";
    if (midiModeButton.getButtonText() != text)
        midiModeButton.setButtonText(text);
    midiModeButton.setTooltip(helpText(routed ? "inst.toAudio" : "inst.toMidi"));

    // The row needs both conditions, since a track that plays through MIDI has no sample to step
    // or import here.
    const bool sampleRow = page == soundPage && ! routed;
    for (juce::Component* c : std::initializer_list<juce::Component*> { &previousSampleButton, &nextSampleButton,
                                                                        &sampleLabel, &importButton })
        c->setVisible(sampleRow);
    midiModeButton.setVisible(page == soundPage);
}

void InstrumentContainerView::toggleAudition()
{
    const bool on = ! auditionButton.getToggleState();
    auditionButton.setToggleState(on, juce::dontSendNotification);
    // Saved at the moment of the click, so the choice does not depend on a later save; the
    // constructor reads the same key back.
    processor.settings.withUserSettings([on](SettingsFile& settings) {
        settings.setValue(settingskeys::auditionTrackOnSelect, on);
        settings.saveIfNeeded();
    });
    _updateAuditionTooltip();
}

void InstrumentContainerView::_updateAuditionTooltip()
{
    auditionButton.setTooltip(helpText(auditionButton.getToggleState() ? "inst.audition.on" : "inst.audition"));
}

void InstrumentContainerView::_startLfoAssign(int lfo)
{
    // The page changes first because the knobs to click are on the sound page. It also has to come
    // before the index is set, so the editor is already visible when assignment is armed.
    showPage(soundPage);
    // A track routed to MIDI has no knobs to assign to: nothing is armed, so no later click on
    // another track's knob assigns unasked.
    if (editView.isMidiRouted)
    {
        editView.endAssignMode(false);
        return;
    }
    editView.lfoAssignIndex = lfo;
    auto& banner = editView.assignBanner;
    const juce::String text = "Click to assign. Click here to clear.";
    if (banner.getButtonText() != text)
        banner.setButtonText(text);
    banner.setVisible(true);
    banner.toFront(false);
    // Makes the editor draw the outlines round its assignable knobs, which paintOverChildren does
    // while lfoAssignIndex is 0 or more.
    editView.repaint();
}

void InstrumentContainerView::visibilityChanged()
{
    // Leaving the area mid-assignment cancels it where it stands; the page is left as it is.
    if (! isVisible() && editView.lfoAssignIndex >= 0)
        editView.endAssignMode(false);
}

// A kit change can replace the selected track's sample, so label, waveform and status are read
// again. The source is ignored because the constructor registers with one broadcaster.
void InstrumentContainerView::changeListenerCallback(juce::ChangeBroadcaster*) { refresh(); }
} // namespace quillon
