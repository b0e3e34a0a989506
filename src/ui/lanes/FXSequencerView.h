#pragma once

#include <array>
#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/BeatFXRows.h"
#include "model/FXRackSettings.h"
#include "model/ProjectStateService.h"
#include "model/Sizes.h"
#include "ui/lanes/FXRowsLayout.h"
#include "ui/lanes/LaneSelectionCallbacks.h"
#include "ui/shell/theme/SvgIcon.h"

namespace quillon
{
// The four FX rows of the shown pad and bar on the FX tab: row headers (on/off dot, effect name,
// hold pin, effect menu) and sixteen step cells per row. A step gesture edits the view's own copy
// of the rows and writes the project once, at the release; in selection mode clicks pick rows and
// a step range for the FX selection menu instead.
class FXSequencerView : public juce::Component,
                        public juce::SettableTooltipClient,
                        public ProjectStateService::Listener
{
public:
    explicit FXSequencerView(ProjectStateService& projectState);
    ~FXSequencerView() override;

    // Reads the selected pad and the shown bar, or the given ones, with the rack and the held rows;
    // drops a step gesture in progress.
    void reload();
    void reload(int beat, int bar);

    LaneSelectionCallbacks selection;
    // A row became the current row, with its preset 0..3.
    std::function<void(int row, int preset)> onRowFocused;

    int beat = -1;
    int bar = -1;
    int playheadStep = -1;
    int currentRow = 0;
    // The preset 0..3 a click writes into each row (as the digit preset + 1).
    std::array<int, kNumFXRows> rowPreset {};

    bool selectionMode = false;
    bool isDragging = false;
    int rangeRow = -1;
    std::array<bool, kNumFXRows> selectedRows {};
    // A step gesture or a row-range drag is held: what is shown must stay until its release.
    bool isGestureActive() const noexcept { return isDragging || rangeRow >= 0; }

    // Makes `row` the current row and tells the owner with its preset; ignored outside 0..3.
    void focusRow(int row);
    void setRowPreset(int row, int preset);
    // The FX preset editor's choice: the row's preset (clamped to 0..3) and the row made current,
    // without telling the owner back. Ignored outside rows 0..3.
    void selectRowPreset(int row, int preset);

    // The selected rows, ascending.
    std::vector<int> selectedRowIndices() const;

    // The effect menu of a row, next to `area` of `target`; the answer is dropped once `target` or
    // the project is gone.
    static void showEffectMenu(ProjectStateService& service, int row, juce::Component& target,
                               juce::Rectangle<int> area);
    // Switches a row on or off on every pad, as one undo step.
    static void setRowOn(ProjectStateService& service, int row, bool on);

    FXRowsLayout layout() const { return { (float) getWidth(), (float) getHeight() }; }
    int columnAt(float x) const { return layout().columnAt(x); }
    // Selects exactly the rows from rangeRow to `row` and reports the step range from the anchor
    // column to `column`.
    void selectRowRange(int row, int column);
    void paintRow(juce::Graphics& g, int row);

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void visibilityChanged() override;

    void onDidSetProjectState() override;
    void onDidChangeBeatFX(int changedBeat) override;
    void onDidChangeHeld() override;

    ProjectStateService& service;
    theme::SvgIcon holdIcon;
    std::array<bool, kNumFXRows> heldRows {};
    int hoveredHoldRow = -1;
    BeatFXRows fxRows {};
    BeatFXRows dragStartRows {};
    bool dragAcrossLoopBars = false;
    FXRackSettings rack;
    bool renderedPad = false;
    int dragRow = 0;
    bool dragErases = false;
    int lastDragStep = 0;
    int rangeAnchorColumn = 0;
    int selectionAnchor = -1;

private:
    void labelClick(const juce::MouseEvent& event, int row);
    void cellClick(const juce::MouseEvent& event, int row, int column);
    void finishStepGesture();
    // The stored digit of a step of the shown pad; 0 outside 0..127.
    int digitAt(int row, int step) const;
    void paintSelection(juce::Graphics& g);

    JUCE_DECLARE_WEAK_REFERENCEABLE(FXSequencerView)
    JUCE_DECLARE_NON_COPYABLE(FXSequencerView)
};
} // namespace quillon
