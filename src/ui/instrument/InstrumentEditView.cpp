/*
 * Edits the sound of one track at a time by rebinding a fixed set of knobs to that track's
 * parameters. setInstrument swaps the bindings, then refreshMode chooses between the knob pages
 * and the MIDI settings, and _refreshRegion loads the sample region. Region edits travel from the
 * waveform or the Rev and Loop buttons to the project state and come back through the listener
 * methods. While lfoAssignIndex is 0 or more, a click on an assignable knob writes that LFO's
 * track and target and ends the mode. isUpdating keeps the attack and decay rules quiet during a
 * rebind.
 */
#include "ui/instrument/InstrumentEditView.h"

#include <algorithm>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Sizes.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;
namespace sk = soundknobs;

// Static, so the A or B page is shared by all instances and survives closing and reopening the
// view.
int InstrumentEditView::selectedPage = 0;

namespace
{
// The assignable knobs in the order of click listeners 1..11.
constexpr std::array<sk::Knob, 11> assignableKnobs { sk::send3, sk::pan,    sk::pitch, sk::decay, sk::drive, sk::send1,
                                                     sk::send2, sk::filter, sk::reso,  sk::crush, sk::attack };
} // namespace

void InstrumentEditView::ClickListener::mouseDown(const juce::MouseEvent& event)
{
    // In a double-click the first press has a count of 1 and runs the function, while the second
    // has a count of 2 and is ignored. Double-clicking a knob therefore does not trigger the
    // action twice.
    if (event.mods.isLeftButtonDown() && event.getNumberOfClicks() == 1 && function)
        function();
}

InstrumentEditView::InstrumentEditView(QuillonAudioProcessor& owner, ProjectStateService& project, CustomLookAndFeel&)
    : processor(owner), projectState(project), midiSettings(owner, project)
{
    addChildComponent(midiSettings);

    nameLabel.setText("KICK", juce::dontSendNotification);
    nameLabel.setFont(theme::Fonts::semiBold(18.0f, 0.04f));
    nameLabel.setColour(juce::Label::textColourId, Palette::textPrimary);
    nameLabel.setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(nameLabel);

    addAndMakeVisible(waveform);
    addAndMakeVisible(revButton);
    addAndMakeVisible(loopButton);

    for (const auto& k : sk::table())
    {
        auto& view = knobs[(size_t) k.knob];
        // Track 0's parameter serves just to construct the view; setInstrument replaces it
        // whenever the track changes.
        view = std::make_unique<ParameterSliderView>(processor, sk::parameterFor(processor.parameters, k.knob, 0),
                                                     k.caption);
        addAndMakeVisible(*view);
    }
    for (auto* button : { &pageAButton, &pageBButton, &eqButton })
        addAndMakeVisible(*button);
    pageAButton.setButtonText("A");
    pageBButton.setButtonText("B");

    // Slot 0 is the drive caption's listener, so the knob at index i of assignableKnobs has its
    // listener at i + 1, here, when attached and when removed.
    clickListeners[0] = std::make_unique<ClickListener>([this] { cycleDriveMode(); });
    for (size_t i = 0; i < assignableKnobs.size(); ++i)
    {
        const int target = sk::spec(assignableKnobs[i]).lfoTarget;
        clickListeners[i + 1] = std::make_unique<ClickListener>([this, target] {
            // The listeners stay attached all the time, and this test makes them do nothing in
            // normal use.
            if (lfoAssignIndex >= 0)
                assignLfoTarget(target);
        });
    }

    assignBanner.setToggleState(true, juce::dontSendNotification);
    assignBanner.setTooltip(helpText("sound.lfoBanner"));
    addChildComponent(assignBanner);

    for (const auto& k : sk::table())
    {
        auto& view = *knobs[(size_t) k.knob];
        view.slider.setTooltip(helpText(k.helpKey));
        view.caption.setTooltip(helpText(k.helpKey));
    }
    waveform.setTooltip(helpText("sound.wave"));
    revButton.setTooltip(helpText("sound.rev"));
    loopButton.setTooltip(helpText("sound.loop"));
    pageAButton.setTooltip(helpText("sound.pageA"));
    pageBButton.setTooltip(helpText("sound.pageB"));
    eqButton.setTooltip(helpText("sound.eqOpen"));

    auto& driveCaption = knob(sk::drive).caption;
    driveCaption.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    driveCaption.setTooltip(helpText("sound.driveMode"));
    // Lets the caption itself receive the mouse, which its listener needs in order to hear the
    // click.
    driveCaption.setInterceptsMouseClicks(true, false);
    driveCaption.addMouseListener(clickListeners[0].get(), false);

    knob(sk::attack).slider.onValueChange = [this] { onAttackChanged(); };
    knob(sk::decay).slider.onValueChange = [this] { onDecayChanged(); };
    pageAButton.onClick = [this] {
        selectedPage = 0;
        _updatePageVisibility();
        repaint();
    };
    pageBButton.onClick = [this] {
        selectedPage = 1;
        _updatePageVisibility();
        repaint();
    };
    eqButton.onClick = [this] {
        if (onOpenEq)
            onOpenEq(track);
    };
    revButton.onClick = [this] { toggleRegionFlag(true); };
    loopButton.onClick = [this] { toggleRegionFlag(false); };
    waveform.onRegionChanged = [this](const sample::Region& region, bool startsGesture, bool isFinal) {
        onRegionChanged(region, startsGesture, isFinal);
    };
    waveform.onFileDropped = [this](juce::File file) {
        if (onFileDropped)
            onFileDropped(file);
    };
    waveform.onFileRejected = [this] {
        if (onFileRejected)
            onFileRejected();
    };

    // Needs the complete knob set and the waveform, because it binds every knob and lays the view
    // out.
    setInstrument(0);
    projectState.addListener(this);
    _refreshRegion();
    // The final true also reports clicks on nested children, so pressing the slider inside the
    // knob view counts as clicking the knob.
    for (size_t i = 0; i < assignableKnobs.size(); ++i)
        knob(assignableKnobs[i]).addMouseListener(clickListeners[i + 1].get(), true);
    assignBanner.onClick = [this] { endAssignMode(true); };
    startTimer(200);
}

InstrumentEditView::~InstrumentEditView()
{
    // Undoes the constructor's connections while both sides still exist: the timer, the mouse
    // listeners on the widgets, the project listener, and last the bindings that tie sliders to
    // host parameters.
    stopTimer();
    knob(sk::drive).caption.removeMouseListener(clickListeners[0].get());
    for (size_t i = 0; i < assignableKnobs.size(); ++i)
        knob(assignableKnobs[i]).removeMouseListener(clickListeners[i + 1].get());
    projectState.removeListener(this);
    driveModeBinding.reset();
    for (auto& binding : sliderBindings)
        binding.reset();
}

void InstrumentEditView::setInstrument(int newTrack)
{
    // The former value is restored on leaving rather than plain false, so a call nested in another
    // update does not end the outer one's quiet period.
    const bool wasUpdating = isUpdating;
    isUpdating = true;
    const juce::ScopeGuard restore { [this, wasUpdating] { isUpdating = wasUpdating; } };

    const int t = std::clamp(newTrack, 0, kNumTracks - 1);
    for (const auto k : sk::bindingOrder())
    {
        auto& view = knob(k);
        // Released before the new one is made; a plain assignment would build the new binding
        // first and leave the slider tied to two tracks' parameters for a moment.
        sliderBindings[(size_t) k].reset();
        view.parameter = sk::parameterFor(processor.parameters, k, t);
        view._updateBipolar();
        sliderBindings[(size_t) k] = std::make_unique<QmvSliderAttachment>(
            processor.parameterState, sk::parameterId(k, t), view.slider, sk::spec(k).bindingName, 0.0);
    }

    driveModeBinding = std::make_unique<juce::ParameterAttachment>(
        *processor.parameters.driveMode[(size_t) t],
        [this](float mode) { knob(sk::drive).caption.setText(sk::driveCaption(mode), juce::dontSendNotification); },
        nullptr);
    // A ParameterAttachment calls back on changes only, so without this the caption would keep the
    // previous track's drive mode.
    driveModeBinding->sendInitialUpdate();

    // Changes after the rebinding, so during the loop track still names the old one. That is why
    // onAttackChanged and onDecayChanged must be blocked there: they would compare the new slider
    // values with the old track's attack.
    track = t;
    refreshMode();
    _refreshRegion();
}

void InstrumentEditView::refreshMode()
{
    isMidiRouted = projectState.getTrackMidiRouting(track);
    // The knobs are about to be hidden, so an armed assignment could not be finished. It ends
    // without notice, which leaves the page alone.
    if (isMidiRouted && lfoAssignIndex >= 0)
        endAssignMode(false);
    _updatePageVisibility();
    midiSettings.setVisible(isMidiRouted);
    if (isMidiRouted)
        midiSettings.setTrack(track);
    // The two modes place different widgets, so a routing change needs a new layout even at the
    // same size.
    resized();
}

void InstrumentEditView::endAssignMode(bool notify)
{
    // Cleared before the callback, because the owner reacts by hiding this view; visibilityChanged
    // then finds -1 and does not end the mode a second time.
    lfoAssignIndex = -1;
    assignBanner.setVisible(false);
    repaint();
    if (notify && onAssignFinished)
        onAssignFinished();
}

void InstrumentEditView::_updatePageVisibility()
{
    const bool routed = isMidiRouted;
    // A knob shows only when the track plays samples and its table page is the selected one, so
    // MIDI routing hides both pages.
    for (const auto& k : sk::table())
        knob(k.knob).setVisible(! routed && selectedPage == k.page);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &waveform, &revButton, &loopButton, &eqButton,
                                                                        &pageAButton, &pageBButton })
        c->setVisible(! routed);
    pageAButton.setToggleState(selectedPage == 0, juce::dontSendNotification);
    pageBButton.setToggleState(selectedPage == 1, juce::dontSendNotification);
}

void InstrumentEditView::_refreshRegion()
{
    const auto region = projectState.getSampleRegion(track);
    // A non-zero dragMode leaves the waveform's region alone, so the echo of a write from
    // onRegionChanged does not overwrite the handle being moved. The two buttons are updated
    // either way.
    if (waveform.dragMode == 0)
    {
        waveform.region = region;
        waveform.repaint();
    }
    revButton.setToggleState(region.reverse, juce::dontSendNotification);
    loopButton.setToggleState(region.loop, juce::dontSendNotification);
}

void InstrumentEditView::toggleRegionFlag(bool reverse)
{
    auto region = projectState.getSampleRegion(track);
    if (reverse)
        region.reverse = ! region.reverse;
    else
        region.loop = ! region.loop;
    // Starts from the stored region, so the other flag and the bounds are kept, and true makes
    // each click a step of its own. The button states are set in _refreshRegion, not here.
    projectState.setSampleRegion(track, region, true);
    processor.trackSamples.auditionTrack(track);
}

void InstrumentEditView::onRegionChanged(const sample::Region& region, bool startsGesture, bool isFinal)
{
    // A gesture's first report may change nothing (a handle pushed against its end); the step
    // opens with the first report that writes, so no later write joins an unrelated step.
    if (startsGesture)
        regionStepPending = true;
    const auto before = projectState.getSampleRegion(track);
    // If the first report changes nothing, the flag stays true; the second report writes with true
    // and clears it; the third passes false and joins that step.
    projectState.setSampleRegion(track, region, regionStepPending);
    if (projectState.getSampleRegion(track) != before)
        regionStepPending = false;
    // The sound is played once, at the end of the gesture, instead of on every report.
    if (isFinal)
        processor.trackSamples.auditionTrack(track);
}

void InstrumentEditView::onAttackChanged()
{
    if (isUpdating)
        return;
    // Decay may not lie below a floor that depends on attack. Raising attack therefore pushes a
    // shorter decay up to the new floor; lowering attack leaves decay where it is.
    const float floor = sk::decayFloor(processor.parameters.attack[(size_t) track]->get());
    auto& decay = *processor.parameters.decay[(size_t) track];
    // The host call takes a normalised 0..1 value, hence the conversion. The decay knob follows
    // through its binding.
    if (decay.get() < floor)
        decay.setValueNotifyingHost(decay.convertTo0to1(floor));
}

void InstrumentEditView::onDecayChanged()
{
    if (isUpdating)
        return;
    // The other half of the attack rule: a decay dragged below the floor is put back by moving the
    // slider itself.
    const float floor = sk::decayFloor(processor.parameters.attack[(size_t) track]->get());
    auto& slider = knob(sk::decay).slider;
    // Asynchronous because this runs inside the slider's own change callback, so the follow-up
    // onValueChange comes after the current one has returned.
    if (slider.getValue() < floor)
        slider.setValue(floor, juce::sendNotificationAsync);
}

void InstrumentEditView::cycleDriveMode()
{
    auto& mode = *processor.parameters.driveMode[(size_t) track];
    // The number of choices goes along with the current index, so the step follows the parameter's
    // own list instead of a fixed count.
    sk::setAsGesture(mode, (float) sk::nextDriveMode((float) mode.getIndex(), mode.choices.size()));
}

void InstrumentEditView::assignLfoTarget(int target)
{
    // Copied because endAssignMode resets the member. An index of -1 turns into a huge unsigned
    // value, so the one comparison below rejects negative and too large indices alike.
    const auto lfo = (size_t) lfoAssignIndex;
    if (lfo >= (size_t) Parameters::kNumLfos)
        return;
    // The parameter counts tracks from 1, so track 0 is written as 1.
    sk::setAsGesture(*processor.parameters.lfoTrack[lfo], (float) (track + 1));
    sk::setAsGesture(*processor.parameters.lfoTarget[lfo], (float) target);
    endAssignMode(true);
}

void InstrumentEditView::visibilityChanged()
{
    // Covers the view being hidden by a page change; no notice is sent, so the new page stays.
    if (! isVisible() && lfoAssignIndex >= 0)
        endAssignMode(false);
}

void InstrumentEditView::paint(juce::Graphics& g)
{
    theme::drawPanel(g, { 0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f }, 10.0f);
}

void InstrumentEditView::paintOverChildren(juce::Graphics& g)
{
    // Drawn over the children because the knobs would cover the badges if paint drew them.
    for (const auto& badge : sk::badgesForTrack(processor.parameters, track))
    {
        const auto k = sk::knobForLfoTarget(badge.target);
        // numKnobs means that the badge's target has no knob. A knob on the other page, or hidden
        // by MIDI routing, gets no badge either.
        if (k == sk::numKnobs || ! knob(k).isVisible())
            continue;
        const auto bounds = sk::badgeBounds(knob(k).getBounds(), badge.lfo).toFloat();
        g.setColour(Palette::accent);
        g.fillEllipse(bounds);
        g.setColour(Palette::textOnAccent);
        g.setFont(theme::Fonts::regular(9.0f));
        g.drawText(juce::String(badge.lfo), bounds, juce::Justification::centred, false);
    }

    if (lfoAssignIndex < 0)
        return;
    g.setColour(Palette::accent.withAlpha((juce::uint8) 0x99));
    for (const auto k : assignableKnobs)
        if (knob(k).isVisible())
            g.drawRoundedRectangle(knob(k).getBounds().toFloat().reduced(1.0f), 6.0f, 1.5f);
}

void InstrumentEditView::resized()
{
    const int w = getWidth(), h = getHeight();
    // The width between margins of 4 on each side; c + 4 is then the right edge that loopButton is
    // aligned to. With w = 300, c is 292, Loop spans 248 to 296 and Rev starts at 202.
    const int c = std::max(w - 8, 0);
    nameLabel.setBounds(8, 0, std::max(std::min(c, 120) - 4, 0), std::min(h, 24));
    // The sample widgets are hidden in this mode and keep their old bounds until refreshMode lays
    // the view out again.
    if (isMidiRouted)
    {
        midiSettings.setBounds(4, 24, c, std::max(h - 28, 0));
        return;
    }

    for (const auto& k : sk::table())
        knob(k.knob).setBounds(sk::knobBounds(k.knob, w, h));

    pageAButton.setBounds(4, 24, 28, 20);
    pageBButton.setBounds(36, 24, 28, 20);
    eqButton.setBounds(76, 24, 34, 20);
    loopButton.setBounds(c + 4 - 48, 24, 48, 20);
    revButton.setBounds(loopButton.getX() - 4 - 42, 24, 42, 20);

    const int waveHeight = std::max(h - 112, 0);
    waveform.setBounds(4, 48, c, waveHeight);
    // Centred on the waveform, whose height it takes when the waveform is lower than 30.
    const int bannerHeight = waveHeight < 30 ? waveHeight : 28 + waveHeight % 2;
    // The banner height has the same parity as the waveform, so the halving is exact: a waveform
    // of 88 gives a banner of 28 at y = 78, and one of 89 gives 29 at the same y.
    assignBanner.setBounds(20, 48 + (waveHeight - bannerHeight) / 2, std::max(w - 40, 0), bannerHeight);
}

void InstrumentEditView::onDidSetProjectState() { _refreshRegion(); }

void InstrumentEditView::onDidChangeSampleRegion(int changedTrack)
{
    // Changes to other tracks are ignored; setInstrument reads their regions when they are
    // selected.
    if (changedTrack == track)
        _refreshRegion();
}

void InstrumentEditView::timerCallback()
{
    // The badges belong to no widget that would redraw them, so the constructor's 200 ms timer
    // compares the LFO settings and repaints only on a difference.
    const auto signature = sk::lfoSignature(processor.parameters);
    if (signature == lfoSignature)
        return;
    lfoSignature = signature;
    repaint();
}
} // namespace quillon
