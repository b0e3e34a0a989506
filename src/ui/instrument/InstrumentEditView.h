#pragma once

#include <array>
#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/ProjectStateService.h"
#include "ui/instrument/SampleWaveformView.h"
#include "ui/instrument/SoundKnobs.h"
#include "ui/instrument/TrackMidiSettingsView.h"
#include "ui/shell/widgets/KnobStyleButton.h"
#include "ui/shell/widgets/ParameterSliderView.h"

class QuillonAudioProcessor;

namespace quillon
{
class CustomLookAndFeel;

// The sound of the selected track: its sample with the play region, REV and LOOP, and thirteen
// knobs on the track's host parameters over two pages; for a track routed to MIDI output only its
// MIDI settings. During LFO assignment it outlines the knobs an LFO can drive and takes the click
// that picks one; numbered badges show which LFOs drive which knob.
class InstrumentEditView : public juce::Component,
                           public ProjectStateService::Listener,
                           public juce::Timer
{
public:
    // Calls its function on a left single click (a double click's second press does nothing).
    class ClickListener : public juce::MouseListener
    {
    public:
        explicit ClickListener(std::function<void()> onClick) : function(std::move(onClick)) {}
        void mouseDown(const juce::MouseEvent& event) override;

    private:
        std::function<void()> function;
    };

    // The look-and-feel is the root view's; the editor does not use it.
    InstrumentEditView(QuillonAudioProcessor& processor, ProjectStateService& projectState,
                       CustomLookAndFeel& lookAndFeel);
    ~InstrumentEditView() override;

    std::function<void(juce::File)> onFileDropped;
    std::function<void()> onFileRejected;
    std::function<void(int)> onOpenEq;
    std::function<void()> onAssignFinished;

    // Shows track 0..11: rebinds every knob and re-reads its routing and region.
    void setInstrument(int track);
    // Re-reads the shown track's MIDI routing and re-arranges the editor.
    void refreshMode();
    int getTrack() const noexcept { return track; }

    // Ends assign mode without assigning; `notify` calls onAssignFinished.
    void endAssignMode(bool notify);

    ParameterSliderView& knob(soundknobs::Knob k) { return *knobs[(size_t) k]; }

    void visibilityChanged() override;
    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;
    void onDidSetProjectState() override;
    void onDidChangeSampleRegion(int track) override;
    void timerCallback() override;

    QuillonAudioProcessor& processor;
    ProjectStateService& projectState;
    int track = 0;
    bool isUpdating = false;
    bool isMidiRouted = false;
    TrackMidiSettingsView midiSettings;
    juce::Label nameLabel;
    SampleWaveformView waveform;
    KnobStyleButton revButton { "REV" }, loopButton { "LOOP" };
    std::array<std::unique_ptr<ParameterSliderView>, soundknobs::numKnobs> knobs;
    KnobStyleButton pageAButton { "A" }, pageBButton { "B" }, eqButton { "EQ" };
    // 0: the Drive knob's caption (drive mode); 1..11: the assignable knobs.
    std::array<std::unique_ptr<ClickListener>, 12> clickListeners;
    KnobStyleButton assignBanner { {} };
    // The LFO (0..7) being assigned; -1 while assign mode is off. The owner writes it.
    int lfoAssignIndex = -1;
    juce::String lfoSignature;
    std::array<std::unique_ptr<QmvSliderAttachment>, soundknobs::numKnobs> sliderBindings;
    std::unique_ptr<juce::ParameterAttachment> driveModeBinding;

    // The knob page of every sound editor of the process: 0 page A, 1 page B.
    static int selectedPage;
    // A region gesture has begun but written nothing yet: its first real change opens its own step.
    bool regionStepPending = false;

    void _updatePageVisibility();
    void _refreshRegion();

private:
    void toggleRegionFlag(bool reverse);
    void onRegionChanged(const sample::Region& region, bool startsGesture, bool isFinal);
    void onAttackChanged();
    void onDecayChanged();
    void cycleDriveMode();
    void assignLfoTarget(int target);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InstrumentEditView)
};
} // namespace quillon
