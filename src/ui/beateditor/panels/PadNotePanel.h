#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/processor/NoteLearn.h"
#include "ui/instrument/PitchKeyboardView.h"
#include "ui/shell/theme/FlatButtonLookAndFeel.h"

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;

// The editor of one pad's MIDI note below the pads: a keyboard on which the pad's note is
// selected and the other pads' notes are dotted. A key click assigns its note; while learning, a
// note played on a MIDI keyboard does, and further notes replace it. Learning starts on opening.
class PadNotePanel : public juce::Component,
                     private juce::Timer
{
public:
    PadNotePanel(QuillonAudioProcessor& processor, ProjectStateService& projectState);
    ~PadNotePanel() override;

    // Called whenever the panel closes.
    std::function<void()> onDone;

    // Opens the panel on pad p and starts learning; the pad already open closes it instead.
    void openForPad(int pad);
    void close();
    void refresh();

    int getPad() const noexcept { return pad; }
    bool isLearning() const noexcept { return learning; }

    // The timer's step, reachable so that tests can drive it tick by tick.
    void tick() { timerCallback(); }

    void paint(juce::Graphics&) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress&) override;
    void visibilityChanged() override;

    ProjectStateService& projectState;
    theme::FlatButtonLookAndFeel buttonLookAndFeel;
    juce::TextButton octaveDownButton { "<" }, octaveUpButton { ">" }, learnButton { "LEARN" }, doneButton { "Done" },
        resetAllButton { "Reset all" };
    PitchKeyboardView keyboard;

private:
    void timerCallback() override;
    void startLearning();
    void stopLearning();
    void assignNote(int note);
    void onKeyDown(int note);
    void toggleLearning();
    void updateResetAll();

    NoteLearn noteLearn;
    int pad = -1;
    bool learning = false;
};
} // namespace quillon
