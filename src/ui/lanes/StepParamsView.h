#pragma once

#include <array>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/BeatEvents.h"
#include "model/ProjectStateService.h"
#include "patterns/StepToggleDrag.h"
#include "ui/lanes/LaneSelectionCallbacks.h"
#include "ui/lanes/StepParamsLayout.h"

class QuillonAudioProcessor;

namespace quillon
{
// The PARAM tab: for the selected instrument track in the shown bar, a row of sixteen step cells
// and the Velocity, Timing and Ratchet lanes. Dragging in a lane draws values (a right-drag or Alt
// resets them), the step row toggles and paints hits, and in selection mode the lane names and
// columns pick lanes and a step range for the PARAM selection menu. One undo step per gesture.
class StepParamsView : public juce::Component,
                       public juce::SettableTooltipClient,
                       public ProjectStateService::Listener
{
public:
    StepParamsView(QuillonAudioProcessor& processor, ProjectStateService& projectState);
    ~StepParamsView() override;

    // Reads the selected pad, the shown bar and the selected instrument, or the given ones. A change
    // of what is shown drops the gesture in progress.
    void reload();
    void reload(int beat, int bar, int track);

    LaneSelectionCallbacks selection;

    int beat = -1;
    int bar = -1;
    int track = -1;
    int playheadStep = -1;

    bool selectionMode = false;
    // A lane pick started on a column in selection mode and follows the pointer until the release.
    bool selectionDragPending = false;
    int selectionAnchor = -1;
    std::array<bool, 3> selectedLanes {};

    // A press in the lanes or the step row is held: what is shown must stay until its release.
    bool isGestureActive() const noexcept { return drawing || stepDrag.anchorStep >= 0 || selectionDragPending; }

    // The selected lanes, ascending.
    std::vector<int> selectedLaneIndices() const;

    StepParamsLayout layout() const { return { (float) getWidth(), (float) getHeight() }; }
    int columnAt(float x) const { return layout().columnAt(x); }
    // Applies the drawing gesture at a position of the view.
    void makeEditFromMouse(juce::Point<float> position);
    void paintLane(juce::Graphics& g, int lane);

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void visibilityChanged() override;

    void onDidSetProjectState() override;
    void onDidSetBeat(int changedBeat) override;
    void onDidSetBeatTrack(int changedBeat, int changedTrack) override;

    QuillonAudioProcessor& processor;
    ProjectStateService& projectState;
    // The hits of the shown track in the shown bar by column; an empty column has velocity 0.
    std::array<BeatEventV3, 16> cells {};
    bool renderedPad = false;
    int hoverLane = -1;
    int hoverColumn = -1;
    bool drawing = false;
    StepToggleDrag stepDrag;
    bool drawAllBars = false;
    bool drawReset = false;
    int drawLane = 0;
    int laneDragLane = 0;
    int laneDragColumn = -1;

private:
    void laneNameClick(const juce::MouseEvent& event, int lane);
    void laneColumnClick(const juce::MouseEvent& event, int lane, int column);
    void selectOnlyLane(int lane);
    // Calls a selection callback; the container resets the anchor when the click switches its
    // selection mode on, but the clicked lane stays the anchor of the next range click.
    void reportSelection(const std::function<void()>& callback);
    void paintStepRow(juce::Graphics& g);
    void paintSelection(juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE(StepParamsView)
};
} // namespace quillon
