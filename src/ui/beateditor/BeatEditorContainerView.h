#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/widgets/IconButton.h"

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;
class PitchSelectorComponent;

// What the beat editor asks of its owner.
class BeatEditorContainerViewDelegate
{
public:
    virtual ~BeatEditorContainerViewDelegate() = default;
    virtual void onDidSelectTrackPitch(int track, juce::Component* anchor, PitchSelectorComponent* control) = 0;
    virtual void onDidClickRandomiserButton() = 0;
    virtual void onDidClickWaveButton() = 0;
};

// The step-sequencer editor as far as its owner uses it: the FX tab and FX row reports, the track
// report and the wave (export) button. Its lanes are drawn as a labelled panel until they are built.
class BeatEditorContainerView : public juce::Component
{
public:
    BeatEditorContainerView(QuillonAudioProcessor& processor, ProjectStateService& projectState,
                            BeatEditorContainerViewDelegate* delegate);

    std::function<void(bool shown)> onFXTabShown;
    std::function<void(int row, int preset)> onFXRowPresetFocus;
    std::function<void(int track)> onLockTrackChanged;

    bool isFXTabShown() const noexcept { return fxTabShown; }
    // Shows or leaves the FX tab; the owner hears of real changes only.
    void setFXTabShown(bool shown);
    int getSelectedFXRow() const noexcept { return selectedFXRow; }
    int getFXRowPreset(int row) const;
    void setFXRowPreset(int row, int preset);
    void repaintFXLanes() { repaint(); }

    theme::IconButton waveButton;

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    QuillonAudioProcessor& processor;
    ProjectStateService& projectState;
    BeatEditorContainerViewDelegate* delegate;
    bool fxTabShown = false;
    int selectedFXRow = 0;
    std::array<int, 4> fxRowPresets {};
};
} // namespace quillon
