#pragma once

#include <set>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/processor/NoteLearn.h"
#include "ui/beateditor/QuillonComponent.h"
#include "ui/beateditor/panels/PitchSelectorLayout.h"
#include "ui/instrument/PitchKeyboardView.h"
#include "ui/shell/widgets/IconButton.h"

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;

// The small overlay panel that sets one track's pitch (or one pad's note): the note's name, octave
// buttons, a reset button and a one-octave keyboard. A key click, a note learned from a MIDI
// keyboard or "reset" sets the note; a refused note leaves it as it was.
class PitchSelectorView : public QuillonComponent,
                          public juce::Component,
                          private juce::Timer
{
public:
    using Mode = PitchSelectorMode;

    PitchSelectorView(QuillonAudioProcessor& processor, ProjectStateService& projectState, Mode mode, int index,
                      std::set<int> refusedNotes, int learnCode);
    ~PitchSelectorView() override;

    // Sets note n unless it is refused; then shows the current note.
    void applyNote(int note);
    void reset();

    int getCurrentNote() const noexcept { return currentNote; }

    // The timer's step, reachable so that tests can drive it tick by tick.
    void tick() { timerCallback(); }
    // Stops reading learned notes; a closed selector may outlive its closing by one event.
    void stopListening() { stopTimer(); }
    bool isListening() const { return isTimerRunning(); }

    void paint(juce::Graphics&) override;
    void resized() override;

    ProjectStateService& projectState;
    const Mode mode;
    const int index;
    const int learnCode;
    const std::set<int> refusedNotes;
    theme::IconButton octaveDownButton, octaveUpButton, resetButton;
    juce::Label noteLabel;
    PitchKeyboardView keyboard;

private:
    void timerCallback() override;
    void showCurrentNote();

    NoteLearn noteLearn;
    int currentNote;
};
} // namespace quillon
