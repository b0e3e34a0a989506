/*
 * Runs one track's row: its name, preview, hold, mute, solo and pitch buttons and the 16 step
 * buttons of the shown bar. Button handlers write to the project and then show what it holds,
 * while name, pitch and right clicks go to the delegate. configure loads a bar into the step
 * buttons. A press on a step becomes either a click, handled by stepClicked, or a drag across
 * columns, handled by mouseDrag, and dragToggled keeps one gesture from counting as both. Changes
 * in the two listened trees come back through handleTreeChange.
 */
#include "ui/beateditor/SingleTrackView.h"

#include <cmath>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/HeldToggle.h"
#include "model/ProjectStateService.h"
#include "patterns/StepToggles.h"
#include "ui/beateditor/TrackRowLayout.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/LookAndFeelClearing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/PanelSlice.h"
#include "ui/shell/widgets/ClickRules.h"

namespace quillon
{
SingleTrackView::SingleTrackView(int t, std::vector<BeatEventV3>& events, QuillonAudioProcessor& p,
                                 ProjectStateService& s, SingleTrackViewDelegate* d)
    : samples(p.trackSamples), state(s), nameLookAndFeel(juce::Colours::transparentBlack, false),
      muteLookAndFeel(theme::Palette::danger, true), soloLookAndFeel(theme::Palette::danger, true), track(t),
      delegate(d)
{
    // JUCE does not draw what lies behind an opaque component, so paint has to cover the full
    // bounds.
    setOpaque(true);
    previewButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    holdButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible(previewButton);
    addAndMakeVisible(soloButton);
    addAndMakeVisible(muteButton);
    addAndMakeVisible(nameButton);
    addAndMakeVisible(holdButton);
    holdButton.setHeld(ProjectStateService::isTrack(track) && state.getHeldTracks()[(size_t) track]);

    previewButton.onPress = [this] { samples.auditionTrack(track); };
    holdButton.onClick = [this] {
        if (! ProjectStateService::isTrack(track))
            return;
        // The hold state is read back after the write, so the button follows the project and not
        // the click.
        toggleHeld(state, keys::HeldTracks, track, kNumTracks, ! state.getHeldTracks()[(size_t) track]);
        holdButton.setHeld(state.getHeldTracks()[(size_t) track]);
    };
    muteButton.onClick = [this] {
        // Solo mode blocks muting here as well as through the disabled button.
        if (state.isInSoloMode())
            return;
        state.setTrackMute(track, ! muteButton.getToggleState());
        muteButton.setToggleState(state.isTrackMuted(track), juce::dontSendNotification);
    };
    soloButton.onClick = [this] {
        // The command key is read at the moment of the click and decides whether the solo is
        // additive.
        const bool additive = juce::ModifierKeys::getCurrentModifiers().isCommandDown();
        state.setTrackSolo(track, ! soloButton.getToggleState(), additive);
        soloButton.setToggleState(state.isTrackSoloed(track), juce::dontSendNotification);
    };
    nameButton.onRightClick = [this] {
        if (delegate != nullptr)
            delegate->onDidRightClickTrack(track);
    };
    nameButton.onClickWithModifiers = [this](juce::ModifierKeys mods) {
        if (delegate != nullptr)
            delegate->onDidClickTrack(track, mods);
    };
    // The toggle goes on before the delegate is called, so if that call closes the selector
    // straight away, the button still ends up off.
    pitchButton.onClick = [this] {
        if (delegate == nullptr)
            return;
        // On while the selector it opens is shown; the selector's close turns it off.
        pitchButton.setToggleState(true, juce::dontSendNotification);
        delegate->onDidClickTrackPitch(track, &pitchButton, &pitchButton);
    };

    soloButton.setLookAndFeel(&soloLookAndFeel);
    muteButton.setLookAndFeel(&muteLookAndFeel);
    nameButton.setLookAndFeel(&nameLookAndFeel);
    soloButton.setTooltip(helpText("row.solo"));
    muteButton.setTooltip(helpText("row.mute"));
    previewButton.setTooltip(helpText("row.preview"));
    nameButton.setTooltip(helpText("row.name"));
    soloButton.setButtonText("S");
    muteButton.setButtonText("M");
    nameButton.setButtonText(defaultPadNames(track));
    refreshTrackStates();

    for (int c = 0; c < 16; ++c)
    {
        // The buttons live on the heap, so this reference, which the right-click handler captures,
        // stays valid while the vector grows.
        auto& button = *stepButtons.emplace_back(std::make_unique<StepButton>());
        button.column = c;
        button.step = c;
        button.setLookAndFeel(&nameLookAndFeel);
        addAndMakeVisible(button);
        // The row hears the button's mouse events in addition to the button itself; the drag
        // across steps depends on this.
        button.addMouseListener(this, false);
        button.onRightClick = [this, &button] {
            if (delegate != nullptr)
                delegate->onDidRightClickStep(track, button.step);
        };
    }

    // Must follow the loop above: configure indexes all 16 buttons and is the one place that sets
    // their onClick.
    configure(state.getSelectedBeatEditorBar(), events);
    // Registered last, so no tree change reaches the row while it is being built.
    state.temporaryState.addListener(this);
    state.superTemporaryState.addListener(this);
}

SingleTrackView::~SingleTrackView()
{
    for (auto& button : stepButtons)
        button->removeMouseListener(this);
    state.temporaryState.removeListener(this);
    state.superTemporaryState.removeListener(this);
    // The look-and-feel objects are members of this row, and JUCE expects no component to use one
    // that is being deleted, so they are detached first.
    theme::clearLookAndFeelRecursively(*this);
    while (! stepButtons.empty())
        stepButtons.pop_back();
}

// Copies the project's flags to the buttons without notification; a notification would count as a
// click and write back to the project.
void SingleTrackView::refreshTrackStates()
{
    soloButton.setToggleState(state.isTrackSoloed(track), juce::dontSendNotification);
    muteButton.setToggleState(state.isTrackMuted(track), juce::dontSendNotification);
    muteButton.setEnabled(! state.isInSoloMode());
    nameButton.setToggleState(state.isTrackSelected(track), juce::dontSendNotification);
}

// Clears the 16 buttons first, so steps of the bar shown before do not remain, then lights one
// button per event.
void SingleTrackView::configure(int bar, std::vector<BeatEventV3> events)
{
    for (auto& button : stepButtons)
    {
        button->setToggleState(false, juce::dontSendNotification);
        button->resetVisuals();
        button->repaint();
    }
    for (const auto& e : events)
    {
        if (e.step < 0)
            continue;
        // The column ignores the bar: step 37 lights column 5 whatever `bar` is, so the events
        // passed in should belong to that bar.
        auto& button = *stepButtons[(size_t) (e.step % 16)];
        button.setToggleState(true, juce::dontSendNotification);
        // Scaled to 0..1: velocity 127 gives 1, and zero or less gives 0. The offset is divided by
        // 24, so 12 becomes 0.5.
        button.velocity = e.velocity > 0 ? std::min(1.0f, (float) e.velocity / 127.0f) : 0.0f;
        button.ratchet = e.ratchet;
        button.offset = (float) e.offset / 24.0f;
        button.repaint();
    }
    for (int i = 0; i < (int) stepButtons.size(); ++i)
    {
        // Column 5 of bar 2 is step 37. The handler captures just the column and reads the step
        // from the button when clicked.
        stepButtons[(size_t) i]->step = bar * 16 + i;
        stepButtons[(size_t) i]->onClick = [this, i] { stepClicked(i); };
    }
    if (nameButton.getButtonText() != defaultPadNames(track))
        nameButton.setButtonText(defaultPadNames(track));
    if (ProjectStateService::isTrack(track))
        pitchButton.setNote(state.getTrackPitch(track));
    refreshTrackStates();
    holdButton.setHeld(ProjectStateService::isTrack(track) && state.getHeldTracks()[(size_t) track]);
}

void SingleTrackView::stepClicked(int column)
{
    // After a drag the button under the press may still send its click; dragToggled drops it, or
    // that step would be switched again.
    if (isSelectionMode || dragToggled || column < 0 || column >= (int) stepButtons.size())
        return;
    auto& button = *stepButtons[(size_t) column];
    const bool on = ! button.getToggleState();
    toggleStep(state, track, button.step, on, true);
    // onClick carries no modifiers, so the command key noted in mouseDown is used.
    if (commandAtMouseDown)
        applyStepAcrossLoopBars(state, track, button.step, on);
    showWrittenStep(button);
}

void SingleTrackView::showWrittenStep(StepButton& button)
{
    // The project may refuse the edit (a rendered pad, a missing track node): show what it holds.
    const bool on = isStepOn(state, track, button.step);
    button.setToggleState(on, juce::dontSendNotification);
    if (! on)
        button.resetVisuals();
    button.repaint();
}

void SingleTrackView::paint(juce::Graphics& g) { theme::fillPanelSlice(g, *this); }

void SingleTrackView::resized()
{
    // These controls have fixed bounds; the steps alone depend on the row's width.
    previewButton.setBounds(trackrow::previewBounds);
    nameButton.setBounds(trackrow::nameBounds);
    holdButton.setBounds(trackrow::holdBounds);
    muteButton.setBounds(trackrow::muteBounds);
    soloButton.setBounds(trackrow::soloBounds);
    const auto steps = trackrow::stepBounds(getWidth());
    for (size_t i = 0; i < stepButtons.size(); ++i)
        stepButtons[i]->setBounds(steps[i]);
}

// The pitch button is neither added as a child nor placed by this row, so hiding the row would not
// hide it without this.
void SingleTrackView::visibilityChanged() { pitchButton.setVisible(isVisible()); }

void SingleTrackView::mouseDown(const juce::MouseEvent& event)
{
    if (opensPopupMenu(event) || isSelectionMode)
        return;
    commandAtMouseDown = event.mods.isCommandDown();
    // Stays -1 when the press was on the row itself and not on a step, and mouseDrag then does
    // nothing.
    dragStartIndex = -1;
    for (const auto& button : stepButtons)
        if (event.eventComponent == button.get())
        {
            dragStartIndex = dragLastIndex = button->column;
            dragToggled = false;
        }
}

void SingleTrackView::mouseDrag(const juce::MouseEvent& event)
{
    if (dragStartIndex < 0 || ! event.mouseWasDraggedSinceMouseDown())
        return;
    std::array<juce::Rectangle<int>, 16> bounds;
    for (size_t i = 0; i < 16; ++i)
        bounds[i] = stepButtons[i]->getBounds();
    // JUCE keeps sending a drag to the button that was pressed, so the position is converted to
    // the row's coordinates before the column is looked up.
    const int column = trackrow::stepColumnAt(bounds, event.getEventRelativeTo(this).position.x);
    // Movement inside the pressed column ends here with dragToggled still false, so a slightly
    // shaky click still counts as a click.
    if (column < 0 || column == dragLastIndex)
        return;

    if (! isDragging)
    {
        // Runs once per drag, on reaching a second column, so the gesture opens a single undo
        // transaction.
        isDragging = dragToggled = true;
        state.undoManager.beginNewTransaction("Drag toggle steps");
    }
    // Moving right switches steps on and moving left switches them off. From column 3 to 6 the
    // steps 3, 4, 5 and 6 go on; back to 4, the steps 6, 5 and 4 go off.
    const bool on = dragLastIndex < column;
    const int direction = column > dragLastIndex ? 1 : -1;
    // Walks through the columns between two events too, so a fast drag skips none. Both ends are
    // included, and the break comes after the last one is handled.
    for (int k = dragLastIndex;; k += direction)
    {
        auto& button = *stepButtons[(size_t) k];
        // Outside the state check below, so it also runs for a column whose button already shows
        // the wanted state.
        if (commandAtMouseDown)
            applyStepAcrossLoopBars(state, track, button.step, on);
        if (button.getToggleState() != on)
        {
            toggleStep(state, track, button.step, on, false);
            showWrittenStep(button);
        }
        if (k == column)
            break;
    }
    dragLastIndex = column;
}

void SingleTrackView::mouseUp(const juce::MouseEvent&)
{
    // dragToggled stays until the next press, so the click the button sends now is ignored.
    isDragging = false;
    dragStartIndex = dragLastIndex = -1;
}

void SingleTrackView::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier&)
{
    // Taken as text before any hop to the message thread, so the later call does not read the
    // tree.
    const auto nodeType = tree.getType().toString();
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        handleTreeChange(nodeType);
        return;
    }
    // If the row is deleted before the message runs, the weak reference gives null and the change
    // is dropped.
    juce::MessageManager::callAsync([view = juce::WeakReference<SingleTrackView>(this), nodeType] {
        if (auto* alive = view.get())
            alive->handleTreeChange(nodeType);
    });
}

void SingleTrackView::handleTreeChange(const juce::String& nodeType)
{
    // Solo mode can change through another track's node, so this is updated for any node, the
    // other buttons just for this track's own.
    muteButton.setEnabled(! state.isInSoloMode());
    if (nodeType == trackKey(track))
        refreshTrackStates();
}
} // namespace quillon
