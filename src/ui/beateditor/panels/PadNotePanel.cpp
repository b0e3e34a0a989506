/*
 * Edits the note of one pad, with two fields as its state: pad, which is -1 while the panel is
 * closed, and learning. Opening sets the pad, claims the note learn under that pad's code and
 * starts a timer that polls for played notes. Clicked keys and learned notes both go through
 * assignNote(), which writes to the project and updates the keyboard. A click ends learning, while
 * a learned note leaves it running. Closing releases the claim before the pad is forgotten,
 * because the claim's code is derived from the pad.
 */
#include "ui/beateditor/panels/PadNotePanel.h"

#include <cmath>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/NoteNames.h"
#include "model/ProjectStateService.h"
#include "ui/beateditor/panels/PadNotes.h"
#include "ui/beateditor/panels/PadPanelCommon.h"
#include "ui/beateditor/panels/PadPanelLayouts.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;

PadNotePanel::PadNotePanel(QuillonAudioProcessor& processor, ProjectStateService& project)
    : projectState(project), noteLearn(processor.pitchListen, processor.lastNoteOn)
{
    const std::pair<juce::TextButton*, const char*> buttons[] = { { &octaveDownButton, "padnote.down" },
                                                                  { &octaveUpButton, "padnote.up" },
                                                                  { &learnButton, "padnote.learn" },
                                                                  { &doneButton, "padnote.done" },
                                                                  { &resetAllButton, "padnote.reset" } };
    for (const auto& [button, helpKey] : buttons)
    {
        button->setLookAndFeel(&buttonLookAndFeel);
        button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        // A click on a button leaves the keyboard focus with the panel, whose keyPressed() handles
        // Esc.
        button->setWantsKeyboardFocus(false);
        button->setTooltip(helpText(helpKey));
        theme::setFlag(*button, theme::flags::ghost, button != &learnButton);
        addAndMakeVisible(*button);
    }

    // The range label between the two octave buttons is painted by the panel itself, so scrolling
    // the keyboard needs a repaint here too.
    octaveDownButton.onClick = [this] {
        keyboard.scrollOctaves(-1);
        repaint();
    };
    octaveUpButton.onClick = [this] {
        keyboard.scrollOctaves(1);
        repaint();
    };
    learnButton.onClick = [this] { toggleLearning(); };
    doneButton.onClick = [this] { close(); };
    resetAllButton.onClick = [this] {
        resetAllPadNotes(projectState);
        refresh();
    };

    // The same 3 goes to noteName() and noteRangeText() counts with it too, so the keys, the
    // header and the range label agree on octave numbers.
    keyboard.setOctaveForMiddleC(3);
    keyboard.setTooltip(helpText("padnote.key"));
    keyboard.onNoteDown = [this](int note) { onKeyDown(note); };
    addAndMakeVisible(keyboard);

    setWantsKeyboardFocus(true);
}

PadNotePanel::~PadNotePanel()
{
    // Gives the claim back without going through close(), so onDone is not called during
    // destruction.
    stopTimer();
    if (pad >= 0)
        noteLearn.release(NoteLearn::padCode(pad));
    for (auto* button : { &octaveDownButton, &octaveUpButton, &learnButton, &doneButton, &resetAllButton })
        button->setLookAndFeel(nullptr);
}

// Acts as a toggle as well: pad 4 while pad 4 is open closes the panel, pad 7 switches to it
// without calling onDone. Pads out of range are ignored.
void PadNotePanel::openForPad(int newPad)
{
    if (newPad < 0 || newPad >= kNumPads)
        return;
    if (newPad == pad)
    {
        close();
        return;
    }
    // The old pad's claim must go before pad is overwritten, as its code could not be formed
    // afterwards.
    if (pad >= 0)
        noteLearn.release(NoteLearn::padCode(pad));
    // refresh() and startLearning() both read pad, so it is set first.
    pad = newPad;
    refresh();
    startLearning();
    repaint();
    // 33 ms gives about 30 ticks a second, enough for a smooth pulse of the prompt.
    startTimer(33);
    // JUCE expects a component to be on screen when it grabs the focus.
    if (isShowing())
        grabKeyboardFocus();
}

// stopLearning() still needs the pad, so pad becomes -1 only after it. onDone comes last, when the
// panel already counts as closed: if the callback hides the panel, visibilityChanged() calls
// close() again and the guard returns at once.
void PadNotePanel::close()
{
    if (pad < 0)
        return;
    stopTimer();
    stopLearning();
    repaint();
    pad = -1;
    if (onDone)
        onDone();
}

// Reads the notes again from the project; call it after pad notes change elsewhere while the panel
// is open. Does nothing when closed.
void PadNotePanel::refresh()
{
    if (pad < 0)
        return;
    keyboard.setMarkedNotes(otherPadNotes(projectState, pad));
    keyboard.setSelectedNote(projectState.getBeatPitch(pad));
    updateResetAll();
    repaint();
}

void PadNotePanel::startLearning()
{
    noteLearn.start(NoteLearn::padCode(pad));
    learning = true;
    // Without a notification the change of state does not count as a click, so toggleLearning() is
    // not called from here.
    learnButton.setToggleState(true, juce::dontSendNotification);
}

void PadNotePanel::stopLearning()
{
    if (pad >= 0)
        noteLearn.release(NoteLearn::padCode(pad));
    learning = false;
    learnButton.setToggleState(false, juce::dontSendNotification);
}

void PadNotePanel::updateResetAll() { resetAllButton.setEnabled(! projectState.isDefaultPadMapping()); }

// Needs an open pad; both callers check that first.
void PadNotePanel::assignNote(int note)
{
    projectState.setBeatPitch(pad, note);
    keyboard.setSelectedNote(note);
    updateResetAll();
    repaint();
}

void PadNotePanel::onKeyDown(int note)
{
    if (pad < 0)
        return;
    // Clicking the note the pad already has writes nothing, yet still ends learning.
    if (note != projectState.getBeatPitch(pad))
        assignNote(note);
    stopLearning();
}

void PadNotePanel::toggleLearning()
{
    if (learning)
        stopLearning();
    else if (pad >= 0)
        startLearning();
    learnButton.setToggleState(learning, juce::dontSendNotification);
    repaint();
}

void PadNotePanel::timerCallback()
{
    if (pad < 0)
        return;
    // Checked on every tick, learning or not, so the button also follows changes to the pad map
    // made outside this panel.
    updateResetAll();
    if (! learning)
        return;

    const int code = NoteLearn::padCode(pad);
    if (noteLearn.holds(code))
    {
        const int note = noteLearn.learnedNoteFor(code);
        // A negative value means there is no note to assign. The comparison keeps a note that
        // reads the same on each tick from being written again and again.
        if (note >= 0 && note != projectState.getBeatPitch(pad))
            assignNote(note);
        // Only the title row holds the pulsing prompt, so the keyboard need not be redrawn 30
        // times a second.
        repaint(panelHeaderRow(getWidth(), getHeight()));
        return;
    }
    // Another view took the target (or it was cleared): its learning goes on, ours ends.
    stopLearning();
    repaint();
}

void PadNotePanel::paint(juce::Graphics& g)
{
    theme::drawPanel(g, getLocalBounds().toFloat().reduced(0.5f), 10.0f);
    if (pad < 0)
        return;

    // Pads count from 0 inside and from 1 on screen: pad 0 is shown as "PAD 1".
    const auto noteBox = paintPanelHeader(g, getWidth(), "PAD " + juce::String(pad + 1),
                                          noteName(projectState.getBeatPitch(pad), 3), 36.0f);

    const auto layout = padNotePanelLayout(getWidth(), getHeight());
    const float promptX = noteBox.getRight();
    // The prompt fills the room between the note's box and 8 units before the "<" button, and
    // shrinks to nothing when there is none.
    const juce::Rectangle<float> promptBox { promptX, 7.0f,
                                             std::max(0.0f, (float) layout.octaveDown.getX() - 8.0f - promptX), 18.0f };
    g.setFont(theme::Fonts::regular(12.0f));
    if (learning)
    {
        // The opacity swings between 0.35 and 1.0 once every 1200 ms: the sine is 1 at t = 300,
        // giving 1.0, and -1 at t = 900, giving 0.35. It follows the clock, so late ticks do not
        // slow the pulse.
        const double t = juce::Time::getMillisecondCounterHiRes();
        const float alpha = 0.675f + 0.325f * (float) std::sin(2.0 * juce::MathConstants<double>::pi * t / 1200.0);
        g.setColour(Palette::accent.withMultipliedAlpha(alpha));
        g.drawText("Play a note", promptBox, juce::Justification::centredLeft, true);
    }
    else
    {
        g.setColour(Palette::textMuted);
        g.drawText("Click a key", promptBox, juce::Justification::centredLeft, true);
    }

    g.setFont(theme::Fonts::regular(11.5f));
    g.setColour(Palette::textMuted);
    g.drawText(noteRangeText(keyboard.getFirstNote(), keyboard.getOctaveCount()), layout.rangeLabel,
               juce::Justification::centred, false);
}

void PadNotePanel::resized()
{
    const auto layout = padNotePanelLayout(getWidth(), getHeight());
    doneButton.setBounds(layout.done);
    learnButton.setBounds(layout.learn);
    resetAllButton.setBounds(layout.resetAll);
    octaveUpButton.setBounds(layout.octaveUp);
    octaveDownButton.setBounds(layout.octaveDown);
    keyboard.setBounds(layout.keyboard);
}

bool PadNotePanel::keyPressed(const juce::KeyPress& key)
{
    if (pad < 0 || ! isPlainEscape(key))
        return false;
    close();
    return true;
}

// Hiding the panel counts as closing, so that neither the timer nor the claim on the note learn
// outlives its display.
void PadNotePanel::visibilityChanged()
{
    if (! isVisible())
        close();
}
} // namespace quillon
