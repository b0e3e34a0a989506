#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/processor/NoteLearn.h"
#include "ui/instrument/PitchKeyboardView.h"
#include "ui/instrument/PreviewNoteSender.h"
#include "ui/shell/theme/InstrumentKnobLookAndFeel.h"
#include "ui/shell/widgets/HiddenWatcher.h"
#include "ui/shell/widgets/KnobStyleButton.h"

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;

// The MIDI channel and note of a track routed to MIDI output, in place of its sound controls.
// A key press sets the track's note and sounds it on the track's channel while held; "LEARN" takes
// each note played on a MIDI keyboard until it is turned off or the view stops being shown (also
// when a page switch or a closed area hides a parent, or an overlay covers it). Notes and channels
// never enter the undo history.
class TrackMidiSettingsView : public juce::Component,
                              public juce::Timer
{
public:
    TrackMidiSettingsView(QuillonAudioProcessor& processor, ProjectStateService& projectState);
    ~TrackMidiSettingsView() override;

    // Shows track t (0..11): a held key gets its note-off and learning of the old track ends.
    void setTrack(int t);
    int getTrack() const noexcept { return track; }
    bool isLearning() const noexcept { return learnButton.getToggleState(); }

    void resized() override;
    // Every 33 ms while learning or while a refused note-off waits.
    void timerCallback() override;

    QuillonAudioProcessor& processor;
    ProjectStateService& projectState;
    int track = 0;
    int heldNoteChannel = 1;
    int heldNote = -1;

    theme::InstrumentKnobLookAndFeel knobLookAndFeel;
    juce::Label channelCaption { {}, "Channel" }, pitchCaption { {}, "Pitch" };
    juce::Label noteLabel;
    juce::Slider channelSlider;
    KnobStyleButton resetButton { "X" }, octaveDownButton { "<" }, octaveUpButton { ">" }, learnButton { "LEARN" };
    PitchKeyboardView keyboard;

private:
    void onKeyDown(int note);
    void onKeyUp();
    void releaseHeldNote();
    void showNote(int note);
    void onLearnClicked();
    void _cancelLearn();
    void updateTimer();
    void onHidden();

    NoteLearn noteLearn;
    PreviewNoteSender notes;
    // Last, so it is gone before anything it calls.
    HiddenWatcher hiddenWatcher { *this, [this] { onHidden(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TrackMidiSettingsView)
};
} // namespace quillon
