#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/ProjectStateService.h"
#include "ui/beateditor/BeatEditorContainerViewDelegate.h"
#include "ui/beateditor/BeatEditorTabs.h"
#include "ui/beateditor/BottomPanelDelegate.h"
#include "ui/beateditor/BottomPanelView.h"
#include "ui/beateditor/QuillonComponent.h"
#include "ui/beateditor/SingleTrackView.h"
#include "ui/beateditor/SingleTrackViewDelegate.h"
#include "ui/lanes/FXSequencerView.h"
#include "ui/lanes/StepLocksView.h"
#include "ui/lanes/StepParamsView.h"
#include "ui/shell/theme/SelectLookAndFeel.h"
#include "ui/shell/widgets/IconButton.h"
#include "ui/shell/widgets/KnobStyleButton.h"

class QuillonAudioProcessor;

namespace quillon
{
class TransportView;
// The step-sequencer editor: twelve track rows of the shown bar of the current pad, the lane area
// the STEP, PARAM, LOCK and FX tabs switch, the eight-bar overview and the button column. It keeps
// itself in step with the project and, through a 33 ms timer, with the playing sequencer.
class BeatEditorContainerView : public QuillonComponent,
                                public juce::Component,
                                public juce::ValueTree::Listener,
                                public BottomPanelDelegate,
                                public SingleTrackViewDelegate,
                                public juce::Timer,
                                public ProjectStateService::Listener
{
public:
    // The rubber band over the step buttons while the selection mode is on.
    class StepMarqueeHandler : public juce::MouseListener
    {
    public:
        explicit StepMarqueeHandler(BeatEditorContainerView& container) : owner(container) {}
        ~StepMarqueeHandler() override;

        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;

        BeatEditorContainerView& owner;
        int anchorRow = -1;
        int anchorColumn = 0;
    };

    BeatEditorContainerView(QuillonAudioProcessor& processor, ProjectStateService& projectState,
                            BeatEditorContainerViewDelegate* delegate);
    ~BeatEditorContainerView() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void paintOverChildren(juce::Graphics& g) override;

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    void onDidSetProjectState() override;
    void onDidChangeBeatFX(int beat) override;
    void onDidChangeHeld() override;
    void onDidSetBeat(int beat) override;
    void onDidSetBeatTrack(int beat, int track) override;
    void onDidRequestClearSelection() override;
    void onDidChangeTrackStates() override;

    void onDidSelectBar(int bar) override;

    void onDidRightClickTrack(int track) override;
    void onDidClickTrack(int track, juce::ModifierKeys modifiers) override;
    void onDidRightClickStep(int track, int step) override;
    void onDidClickTrackPitch(int track, juce::Component* anchor, PitchSelectorComponent* control) override;
    void onDidChangeTrackPitch(int track, int note) override;

    void timerCallback() override;

    // Selection (tracks and step range) and its mode.
    void setSelectionMode(bool on);
    void applyMarquee(int rowA, int columnA, int rowB, int columnB);
    void updateUnmuteAllButton();
    void clearSelection();
    // (first, end) of the step range, or (0, 128) when there is none.
    std::pair<int, int> getSelectedStepRange() const;
    void onStepRangeDragged(int columnA, int columnB);

    void selectTab(BeatEditorTab tab);
    BeatEditorTab getShownTab() const noexcept { return shownTab(fxTabActive, lockTabActive, paramTabActive); }
    // What the root view reads and writes of the FX tab: whether it shows, the current FX row and
    // the rows' presets (the FX preset editor beside the editor follows them).
    bool isFXTabShown() const noexcept { return fxTabActive; }
    int getSelectedFXRow() const noexcept { return fxView.currentRow; }
    int getFXRowPreset(int row) const;
    void setFXRowPreset(int row, int preset);
    void repaintFXLanes() { fxView.repaint(); }

    QuillonAudioProcessor& processor;
    // The transport flags and the player, as the view reads them.
    const TransportView& transport;
    ProjectStateService& projectState;
    std::function<void(bool fxTabShown)> onFxTabChanged;
    std::function<void(int row, int preset)> onFxRowPicked;
    std::function<void(int track)> onDidSelectLockTrack;
    int barCount = 8;
    int lastPlayStep = -1;
    int followedBar = 0;
    std::array<std::unique_ptr<SingleTrackView>, kNumTracks> rows;
    StepMarqueeHandler marquee { *this };
    bool isChangingSelectionMode = false;
    int trackClickAnchor = -1;
    theme::IconButton followPlayheadButton;
    theme::IconButton unmuteAllButton;
    BottomPanelView bottomPanel;
    BeatEditorContainerViewDelegate* delegate = nullptr;
    theme::IconButton randomiserButton;
    theme::IconButton regionModeButton;
    theme::IconButton exportButton;
    std::array<std::unique_ptr<KnobStyleButton>, 4> tabButtons;
    KnobStyleButton fxMuteButton;
    KnobStyleButton motionsButton;
    FXSequencerView fxView { projectState };
    bool fxTabActive = false;
    int lastLaneBar = -1;
    theme::SelectLookAndFeel selectLookAndFeel;
    juce::TextButton lockTrackButton;
    theme::IconButton lockTrackPreviousButton;
    theme::IconButton lockTrackNextButton;
    StepLocksView stepLocksView;
    bool lockTabActive = false;
    StepParamsView stepParamsView { processor, projectState };
    bool paramTabActive = false;

    // Pastes the project's step clipboard at start (negative: where it was copied) into the listed
    // pads that are not rendered, as one undo transaction named undoName.
    static void applyEditToPads(ProjectStateService& state, const std::vector<int>& candidates, int start,
                                const std::vector<int>& pads, const juce::String& undoName);

    // The motions menu's anchor: a point right of the container at the MOTIONS button's bottom.
    juce::Rectangle<int> motionsAnchor() const;

private:
    void buildRows();
    void reloadRows();
    void configureRow(int row, int bar, const std::vector<std::vector<std::vector<BeatEventV3>>>& bars);
    void installLaneCallbacks(LaneSelectionCallbacks& callbacks, std::function<void()> openMenu);
    void onLaneSelectionChanged();
    // The step range: stored with the current pad; the overview repaints and reports a change.
    void setStepRange(int first, int end);
    void clearStepRange();
    void handlePropertyChange(const juce::Identifier& property);
    void refreshRandomiserButton();
    void toggleFxMute();
    void unmuteAll();
    bool isFxMuted() const;
    int currentPad() const;
    int loopStartBar(int pad) const;
    int loopEndBar(int pad) const;
    void followBar(int bar);
    // A gesture held in the shown tab (a step drag, the marquee, a lane stroke or drag): the
    // playhead's bar is followed only after its release.
    bool isGestureHoldingBar() const;
    void markPlayingSteps(int step, bool playing);
    void updateLanes(int pad, int step, bool playing);
    // The selection menu of each tab, and the lock-track button's menu.
    void showSelectionMenu();
    void showFXSelectionMenu();
    void showParamSelectionMenu();
    void showLockSelectionMenu();
    void showMenuOfShownTab();
    void showLockTrackMenu();
    // The track the PARAM and LOCK lanes show: theirs, or the selected instrument before a reload.
    int laneTrack(int viewTrack) const;
    // The parameters of the selected lock lanes, in lane order.
    std::vector<int> selectedLockLanes() const;

    JUCE_DECLARE_WEAK_REFERENCEABLE(BeatEditorContainerView)
    JUCE_DECLARE_NON_COPYABLE(BeatEditorContainerView)
};
} // namespace quillon
