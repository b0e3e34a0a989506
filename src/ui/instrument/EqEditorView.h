#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/instrument/EqCurveView.h"
#include "ui/shell/widgets/KnobStyleButton.h"
#include "ui/shell/widgets/MenuModel.h"
#include "ui/shell/widgets/ParameterSliderView.h"

class QuillonAudioProcessor;

namespace quillon
{
class EqTap;
class ProjectStateService;

// The five-band EQ of one track over the beat editor and the pad strip: the response curve with
// the track's live spectrum, fifteen knobs, track stepping, mute, solo, bypass and reset. Every
// EQ edit goes to the host parameters; the engine's analyser tap and bypass follow the shown
// track and go back to none when the editor closes.
class EqEditorView : public juce::Component,
                     public juce::Timer
{
public:
    EqEditorView(QuillonAudioProcessor& processor, ProjectStateService& projectState, int track,
                 std::function<void()> onClose, std::function<void(int)> onTrackChanged);
    ~EqEditorView() override;

    void setTrack(int track);
    void setBypass(bool on);
    void takeFocus();

    QuillonAudioProcessor& processor;
    // The live engine's analyser tap and bypass, which follow the shown track.
    EqTap& eqTap;
    ProjectStateService& projectState;
    std::function<void()> onClose;
    std::function<void(int)> onTrackChanged;
    int track = 0;
    bool bypass = false;
    juce::Rectangle<int> bandsArea;

    juce::Label caption;
    KnobStyleButton previousButton { "previous" }, trackButton { "track" }, nextButton { "next" }, muteButton { "M" },
        soloButton { "S" }, bypassButton { "BYPASS" }, resetButton { "RESET" }, doneButton { "DONE" };
    EqCurveView curve;
    // Band-major: Freq, Gain and Q of band 0, then band 1 ...
    std::vector<std::unique_ptr<ParameterSliderView>> knobs;
    std::vector<std::unique_ptr<QmvSliderAttachment>> attachments;

    // The track menu: twelve tracks, the shown one ticked, ids track + 1.
    MenuModel _trackMenu() const;
    void _chooseTrack(int menuId);
    void _stepTrack(int delta);
    void _resetGains();
    void _refreshMuteAndSolo();
    void _postClose();

    void paint(juce::Graphics&) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress&) override;
    void timerCallback() override;
};
} // namespace quillon
