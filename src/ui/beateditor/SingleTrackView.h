#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/BeatEvents.h"
#include "ui/beateditor/BeatEditorRawButtonComponentLookAndFeel.h"
#include "ui/beateditor/PitchSelectorButton.h"
#include "ui/beateditor/QuillonComponent.h"
#include "ui/beateditor/SingleTrackViewDelegate.h"
#include "ui/beateditor/StepButton.h"
#include "ui/beateditor/TrackHoldButton.h"
#include "ui/beateditor/TrackNameButton.h"
#include "ui/beateditor/TrackPreviewButton.h"

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;
class TrackSamples;

// One track of the shown bar in the STEP tab: its header (preview, name, hold, mute, solo) and
// sixteen steps, with its pitch button, which the beat editor places in its margin left of the row. A click turns a step on or off, a drag fills (right) or erases (left), and with
// Command held at the press every edit is repeated in the other bars of the loop range.
class SingleTrackView : public QuillonComponent,
                        public juce::Component,
                        public juce::ValueTree::Listener
{
public:
    SingleTrackView(int track, std::vector<BeatEventV3>& events, QuillonAudioProcessor& processor,
                    ProjectStateService& state, SingleTrackViewDelegate* delegate);
    ~SingleTrackView() override;

    void configure(int bar, std::vector<BeatEventV3> events);

    // The click handler of step button `column`, run when the button reports a click.
    void stepClicked(int column);
    // A press on a step is held: the bar the row shows must stay until its release.
    bool isGestureActive() const noexcept { return dragStartIndex >= 0; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    // The pitch button shows and hides with the row.
    void visibilityChanged() override;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    TrackSamples& samples;
    ProjectStateService& state;
    BeatEditorRawButtonComponentLookAndFeel nameLookAndFeel;
    BeatEditorRawButtonComponentLookAndFeel muteLookAndFeel;
    BeatEditorRawButtonComponentLookAndFeel soloLookAndFeel;
    juce::TextButton soloButton;
    juce::TextButton muteButton;
    TrackNameButton nameButton;
    TrackPreviewButton previewButton;
    TrackHoldButton holdButton;
    PitchSelectorButton pitchButton;
    std::vector<std::unique_ptr<StepButton>> stepButtons;
    const int track;
    bool isSelectionMode = false;
    SingleTrackViewDelegate* delegate = nullptr;
    bool isDragging = false;
    bool dragToggled = false;
    bool commandAtMouseDown = false;
    int dragStartIndex = -1;
    int dragLastIndex = -1;

private:
    void refreshTrackStates();
    void showWrittenStep(StepButton& button);
    void handleTreeChange(const juce::String& nodeType);

    JUCE_DECLARE_WEAK_REFERENCEABLE(SingleTrackView)
    JUCE_DECLARE_NON_COPYABLE(SingleTrackView)
};
} // namespace quillon
