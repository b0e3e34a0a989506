/*
 * Edits one track's EQ at a time with widgets that are built once in the constructor and
 * re-pointed by setTrack(). Stepping or choosing a track calls setTrack(), which moves the
 * analyser tap, drops the bypass and binds the knobs to the new track's parameters; the owner then
 * hears of it through onTrackChanged. Mute and solo live in ProjectStateService, and the buttons
 * mirror it after a click and on a timer. Bounds come from EqEditorLayout, computed afresh in
 * resized() and paint(). Closing is posted as a message and reaches the owner through onClose.
 */
#include "ui/instrument/EqEditorView.h"

#include "engine/csound/EqTap.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/ProjectStateService.h"
#include "ui/instrument/EqEditorLayout.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/widgets/RootViewHelpers.h"
#include "ui/shell/theme/TopBarIcons.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/LookAndFeelClearing.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/DetachedCall.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
using theme::Palette;

namespace
{
// Both tables are indexed by the same counter that is cast to EqKind, so their order has to match
// the values of that enum.
constexpr const char* kKindCaptions[kNumEqKinds] = { "Freq", "Gain", "Q" };
constexpr const char* kKindHelp[kNumEqKinds] = { "eq.freq", "eq.gain", "eq.q" };
} // namespace

EqEditorView::EqEditorView(QuillonAudioProcessor& owner, ProjectStateService& project, int shownTrack,
                           std::function<void()> closeAction, std::function<void(int)> trackChanged)
    : processor(owner), eqTap(owner.engineHost.eqTap), projectState(project), onClose(std::move(closeAction)),
      onTrackChanged(std::move(trackChanged)), curve(owner.parameters)
{
    styleCaptionLabel(caption, "EQ");
    caption.setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(caption);

    previousButton.icon = theme::SvgIcon(icons::previous);
    nextButton.icon = theme::SvgIcon(icons::next);
    previousButton.setTooltip("Prev");
    nextButton.setTooltip("Next");
    trackButton.setTooltip(helpText("eq.track"));
    muteButton.setTooltip(helpText("eq.mute"));
    soloButton.setTooltip(helpText("eq.solo"));
    bypassButton.setTooltip(helpText("eq.bypass"));
    resetButton.setTooltip(helpText("eq.reset"));
    doneButton.setTooltip(helpText("eq.done"));
    bypassButton.accentOnState = true;

    // One step back is written as kNumTracks - 1 steps forward, because % in C++ keeps the sign of
    // a negative left side. With twelve tracks, track 0 goes to (0 + 11) % 12 = 11.
    previousButton.onClick = [this] { _stepTrack(kNumTracks - 1); };
    nextButton.onClick = [this] { _stepTrack(1); };
    trackButton.onClick = [this] {
        showThemedMenuAsync(_trackMenu(), juce::PopupMenu::Options().withTargetComponent(&trackButton),
                            [safe = juce::Component::SafePointer<EqEditorView>(this)](int id) {
                                if (safe != nullptr)
                                    safe->_chooseTrack(id);
                            });
    };
    muteButton.onClick = [this] {
        // In solo mode a click changes no mute. The refresh below still runs, so the button shows
        // the stored state at once instead of at the next timer tick.
        if (! projectState.isInSoloMode())
            projectState.setTrackMute(track, ! muteButton.getToggleState());
        _refreshMuteAndSolo();
    };
    soloButton.onClick = [this] {
        projectState.setTrackSolo(track, ! soloButton.getToggleState(),
                                  juce::ModifierKeys::getCurrentModifiers().isCommandDown());
        _refreshMuteAndSolo();
    };
    bypassButton.onClick = [this] { setBypass(! bypass); };
    resetButton.onClick = [this] { _resetGains(); };
    doneButton.onClick = [this] { _postClose(); };

    for (auto* button : { &previousButton, &trackButton, &nextButton, &muteButton, &soloButton, &bypassButton,
                          &resetButton, &doneButton })
    {
        // The buttons stay out of keyboard focus, so that after a click the keys still go to
        // keyPressed() of the editor.
        button->setWantsKeyboardFocus(false);
        button->setMouseClickGrabsKeyboardFocus(false);
        addAndMakeVisible(*button);
    }

    curve.setTooltip(helpText("sound.peq"));
    // Captures the tap itself and not the editor. The tap must therefore outlive the curve.
    curve.analyser.sampleSource = [&tap = eqTap](float* dest, int maxCount) { return tap.read(dest, maxCount); };
    curve.startTimer(33);
    addAndMakeVisible(curve);

    // setTrack() indexes both knobs and attachments, so the constructor has to fill the one and
    // size the other before it calls it. The attachments start out null and are made there.
    for (int band = 0; band < kNumEqDisplayBands; ++band)
        for (int kind = 0; kind < kNumEqKinds; ++kind)
        {
            auto knob = std::make_unique<ParameterSliderView>(
                owner, eqBandParameter(owner.parameters, shownTrack, band, (EqKind) kind), kKindCaptions[kind]);
            knob->slider.setTooltip(helpText(kKindHelp[kind]));
            knob->caption.setTooltip(helpText(kKindHelp[kind]));
            addAndMakeVisible(*knob);
            knobs.push_back(std::move(knob));
        }
    attachments.resize(knobs.size());

    setWantsKeyboardFocus(true);
    setOpaque(true);
    setTrack(shownTrack);
    // Polls ten times a second, which picks up mute and solo changes made outside this editor.
    startTimer(100);
}

EqEditorView::~EqEditorView()
{
    // The engine's tap lives on after the editor, so both of its tracks are released here;
    // otherwise it would go on bypassing a track with no editor open to undo it.
    eqTap.setTapTrack(EqTap::none);
    eqTap.setBypassTrack(EqTap::none);
    // The attachments hold on to the sliders and go while the knobs still exist.
    attachments.clear();
    theme::clearLookAndFeelRecursively(*this);
}

// Shows another track, with an index outside the range clamped to the nearest valid one. It does
// not call onTrackChanged, so the owner can call it without hearing its own change back;
// _chooseTrack() and _stepTrack() do the telling.
void EqEditorView::setTrack(int newTrack)
{
    track = juce::jlimit(0, kNumTracks - 1, newTrack);
    eqTap.setTapTrack(track);
    // Bypass is not carried from track to track: it ends here, even when the same track is set
    // again.
    setBypass(false);
    _refreshMuteAndSolo();

    const auto name = defaultPadNames(track);
    if (trackButton.getButtonText() != name)
        trackButton.setButtonText(name);
    curve.setTrack(track);

    for (int band = 0; band < kNumEqDisplayBands; ++band)
        for (int kind = 0; kind < kNumEqKinds; ++kind)
        {
            const auto i = (size_t) (band * kNumEqKinds + kind);
            auto& knob = *knobs[i];
            // Without this reset the old attachment would live until the assignment below, and two
            // attachments would be bound to one slider while the new one is constructed. The slot
            // index is band-major: the gain of band 2 is 2 * 3 + 1 = 7.
            attachments[i].reset();
            knob.parameter = eqBandParameter(processor.parameters, track, band, (EqKind) kind);
            knob._updateBipolar();
            attachments[i] = std::make_unique<QmvSliderAttachment>(
                processor.parameterState, knob.parameter->getParameterID(), knob.slider, "EqEditorView", 0.0);
        }
}

// The one place that changes the bypass, so that the flag, the engine's tap, the button and the
// curve agree. Switching it on uses the current track, so track has to be set first.
void EqEditorView::setBypass(bool on)
{
    bypass = on;
    eqTap.setBypassTrack(on ? track : EqTap::none);
    bypassButton.setToggleState(on, juce::dontSendNotification);
    bypassButton.setTooltip(helpText(on ? "eq.bypass.on" : "eq.bypass"));
    curve.setBypassed(on);
}

void EqEditorView::takeFocus()
{
    // JUCE expects a component to be on screen when it grabs the focus.
    if (isShowing())
        grabKeyboardFocus();
}

MenuModel EqEditorView::_trackMenu() const
{
    MenuModel menu;
    // Ids start at 1 because a popup menu reports 0 when it is dismissed without a choice.
    for (int t = 0; t < kNumTracks; ++t)
        menu.addItem(t + 1, defaultPadNames(t), true, t == track);
    return menu;
}

void EqEditorView::_chooseTrack(int menuId)
{
    if (menuId <= 0 || menuId > kNumTracks)
        return;
    setTrack(menuId - 1);
    if (onTrackChanged)
        onTrackChanged(menuId - 1);
}

void EqEditorView::_stepTrack(int delta)
{
    const int shown = (track + delta) % kNumTracks;
    setTrack(shown);
    if (onTrackChanged)
        onTrackChanged(shown);
}

// Sets the gain of each band to 0 dB and leaves Freq and Q as they are. Each band is a change
// gesture of its own, and the value is normalised first, as setValueNotifyingHost() takes 0 to 1.
void EqEditorView::_resetGains()
{
    for (int band = 0; band < kNumEqDisplayBands; ++band)
    {
        auto* gain = eqBandParameter(processor.parameters, track, band, EqKind::gain);
        gain->beginChangeGesture();
        gain->setValueNotifyingHost(gain->convertTo0to1(0.0f));
        gain->endChangeGesture();
    }
}

void EqEditorView::_refreshMuteAndSolo()
{
    // Read on every refresh, as a theme switch rewrites the palette.
    muteButton.onColour = Palette::danger;
    soloButton.onColour = Palette::danger;
    // The toggle states are set without notification, since they only display what the project
    // state says. Mute stays visible but disabled for as long as solo mode lasts.
    muteButton.setToggleState(projectState.isTrackMuted(track), juce::dontSendNotification);
    soloButton.setToggleState(projectState.isTrackSoloed(track), juce::dontSendNotification);
    muteButton.setEnabled(! projectState.isInSoloMode());
}

void EqEditorView::_postClose()
{
    // The root view destroys the editor in onClose: that must wait until the click or key handler
    // that asked for it has returned. An editor already gone by then has nothing left to close.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<EqEditorView>(this)] {
        if (safe != nullptr)
            callDetached(safe->onClose);
    });
}

// Plain Escape closes the editor; with a modifier held it is left unhandled and can travel on to
// the parent component.
bool EqEditorView::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
            return false;
        _postClose();
        return true;
    }
    // Swallows G by returning true, so that no parent component gets it while the editor has the
    // focus. Both the text character and the key code are checked, as either may carry the letter.
    // With Command held the key passes through.
    const auto character = key.getTextCharacter();
    if ((character == 'g' || character == 'G' || key.getKeyCode() == 'G' || key.getKeyCode() == 'g')
        && ! mods.isCommandDown())
        return true;
    return false;
}

void EqEditorView::timerCallback() { _refreshMuteAndSolo(); }

//==================================================================================================
void EqEditorView::resized()
{
    const EqEditorLayout layout(getWidth(), getHeight());
    caption.setBounds(layout.caption);
    previousButton.setBounds(layout.previous);
    trackButton.setBounds(layout.track);
    nextButton.setBounds(layout.next);
    muteButton.setBounds(layout.mute);
    soloButton.setBounds(layout.solo);
    bypassButton.setBounds(layout.bypass);
    resetButton.setBounds(layout.reset);
    doneButton.setBounds(layout.done);
    curve.setBounds(layout.curve);
    bandsArea = layout.bandsArea;
    // Knobs and layout cells share the band-major order, so one index serves both.
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i]->setBounds(layout.knobs[i]);
}

void EqEditorView::paint(juce::Graphics& g)
{
    // The editor is marked opaque and so must paint all of its pixels, including any that the
    // panel leaves uncovered.
    g.fillAll(Palette::windowBackground);
    theme::drawPanel(g, { 0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f }, 10.0f);

    const EqEditorLayout layout(getWidth(), getHeight());
    const int column = layout.columnWidth();
    const auto area = layout.bandsArea;
    for (int band = 0; band < kNumEqDisplayBands; ++band)
    {
        const int x = layout.columnX(band);
        // The badge covers 8 to 24 across and 3 to 19 down within the 22 pixel strip that the
        // layout keeps free above the knobs. The band name starts at 30, clear of it.
        const auto badge =
            juce::Rectangle<float>(16.0f, 16.0f).withCentre({ (float) x + 16.0f, (float) area.getY() + 11.0f });
        g.setColour(Palette::accent);
        g.fillEllipse(badge);
        g.setColour(Palette::textOnAccent);
        g.setFont(theme::Fonts::semiBold(10.0f));
        g.drawText(juce::String(band + 1), badge, juce::Justification::centred, false);

        g.setColour(Palette::textSecondary);
        g.setFont(theme::Fonts::regular(12.0f));
        g.drawText(eqBandInfo(band).name, juce::Rectangle<int>(x + 30, area.getY(), column - 30, 22),
                   juce::Justification::centredLeft, true);

        // Separators stand only between columns, so the first band has none at its left.
        if (band > 0)
        {
            g.setColour(Palette::outline);
            g.fillRect(x, area.getY() + 6, 1, std::max(0, area.getHeight() - 12));
        }
    }
}
} // namespace quillon
