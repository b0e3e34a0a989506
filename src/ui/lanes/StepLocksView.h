#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/BeatEvents.h"
#include "model/LockTypes.h"
#include "model/ProjectStateService.h"
#include "model/Sizes.h"
#include "patterns/MotionList.h"
#include "patterns/StepToggleDrag.h"
#include "ui/lanes/LaneSelectionCallbacks.h"
#include "ui/lanes/LockLaneGeometry.h"
#include "ui/shell/theme/SvgIcon.h"

class QuillonAudioProcessor;

namespace quillon
{
// The four parameter-lock lanes of the lock track (the selected instrument) in the shown bar, on
// the LOCK tab, with the track's step strip above them. Strokes draw into a private copy of the
// pad's locks that is committed once, at mouse-up; the lane headers pick, hold and zoom a lane's
// parameter; the motions menu applies, saves and deletes motions.
class StepLocksView : public juce::Component,
                      public juce::SettableTooltipClient,
                      public ProjectStateService::Listener
{
public:
    enum class HeaderHit
    {
        None = 0,
        Zoom = 1,
        Hold = 2,
        Pick = 3
    };

    StepLocksView(QuillonAudioProcessor& processor, ProjectStateService& projectState);
    ~StepLocksView() override;

    // Shows the pad, bar and track (clamped to 0..11) and rereads what it shows of them.
    void reload(int beat, int bar, int track);
    // As above with the selected pad, the editor's bar and the selected instrument.
    void reload();

    LaneSelectionCallbacks selection;
    // Where the motions menu opens, in screen coordinates.
    std::function<juce::Rectangle<int>()> getMenuTargetArea;

    int beat = -1;
    int bar = -1;
    int track = -1;
    int playheadStep = -1; // column 0..15 of the shown bar, -1 none
    std::array<float, kNumLockParameters> baseValues {};

    bool selectionMode = false;
    // Switching selection mode on ends a running stroke at once, uncommitted.
    void setSelectionMode(bool on);
    bool selectionDragPending = false; // a selection drag in the cells runs
    int selectionAnchor = -1; // parameter of the range anchor of label clicks, -1 none
    std::array<bool, kNumLockParameters> selectedParameters {};
    int zoomedParameter = -1;
    std::array<int, 4> laneParameters { 0, 1, 2, 3 };

    bool hasSelectedParameter() const;
    // A stroke, a step-strip drag or a selection drag is held: what is shown must stay until its release.
    bool isGestureActive() const noexcept { return stroke.active || stepDrag.anchorStep >= 0 || selectionDragPending; }
    // The parameters of the lanes, in lane order, that are selected.
    std::vector<int> selectedLanes() const;

    // Hit tests of the current size, lanes and zoom.
    int stepAtX(float x) const;
    int laneAtY(float y) const; // the lane's parameter, -1 none
    HeaderHit hitHeader(juce::Point<float> position, int& laneParam) const;

    // One point of a draw stroke.
    void drawAt(juce::Point<float> position);

    juce::Font laneLabelFont(int param) const;
    static std::string formatLockValue(int param, float value);

    // The MOTIONS button's menu.
    void showMotionsMenu() { _showMotionsMenu(); }

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void visibilityChanged() override;

    void onDidSetProjectState() override;
    void onDidSetBeatTrack(int beat, int track) override;
    void onDidChangeHeld() override;
    void onDidChangeBeatLocks(int beat) override;
    void onDidChangeLockSlots() override;

    void _showSlotMenu(int param);
    void _showMotionsMenu();
    void _saveMotion();
    void _deleteMotion(int index);
    // The hover report of a motion menu item.
    void onMotionHover(int index, bool highlighted);

    QuillonAudioProcessor& processor;
    ProjectStateService& projectState;

    locks::Lane locks {};
    locks::Lane dragStartLocks {};
    std::array<BeatEventV3, kStepsPerBar> stepEvents {};
    std::array<bool, kNumLockParameters> heldParams {};
    bool renderedPad = false;

    struct Hover
    {
        int param = -1;
        int column = -1;
        HeaderHit header = HeaderHit::None;
        int headerParam = -1;
        bool operator==(const Hover& o) const
        {
            return param == o.param && column == o.column && header == o.header && headerParam == o.headerParam;
        }
    };
    Hover hover;

    StepToggleDrag stepDrag;

    struct DrawStroke
    {
        bool active = false;
        bool allBars = false;
        bool erase = false;
        int param = 0;
    };
    DrawStroke stroke;
    int laneDragAnchorParam = -1;
    int laneDragAnchorColumn = -1;

    std::shared_ptr<MotionList> motions;
    int previewMotion = -1;
    bool applyToWholePattern = false;
    std::unique_ptr<juce::FileChooser> motionChooser;

    theme::SvgIcon holdIcon;
    theme::SvgIcon zoomInIcon;
    theme::SvgIcon zoomOutIcon;

    // The layout the hit tests and the painting share.
    LockLaneGeometry geometry() const;
    // The parameters of the lanes shown: the zoomed one alone, or all four.
    std::vector<int> shownLanes() const;
    void paintHeaderButton(juce::Graphics& g, theme::SvgIcon& icon, bool hovered, bool on, juce::Rectangle<float> r);

private:
    void setLaneSelection(const std::vector<int>& params);
    void laneSelectionClick(int param, const juce::ModifierKeys& mods);
    void endStroke(bool commit);
    void unzoom();
    bool isLockParam(int param) const noexcept { return param >= 0 && param < kNumLockParameters; }
    juce::Rectangle<int> menuTargetArea() const;
    // Whether the filter is on at a column of the shown bar: the step's Filter lock or the knob.
    bool filterOnAt(int column) const;
    void paintStrip(juce::Graphics& g, const LockLaneGeometry& layout);
    void paintLane(juce::Graphics& g, const LockLaneGeometry& layout, int param);
    void paintLaneHeader(juce::Graphics& g, const LockLaneGeometry& layout, int param, const LaneBox& box);
    void paintCells(juce::Graphics& g, const LockLaneGeometry& layout, int param, const LaneBox& box);
    void paintSelection(juce::Graphics& g, const LockLaneGeometry& layout);

    JUCE_DECLARE_NON_COPYABLE(StepLocksView)
};
} // namespace quillon
