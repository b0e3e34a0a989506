#pragma once

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/FXRackSettings.h"
#include "model/ProjectStateService.h"
#include "ui/lanes/FXParamKnob.h"
#include "ui/lanes/FXSegmentedControl.h"
#include "ui/shell/widgets/IconButton.h"
#include "ui/shell/widgets/KnobStyleButton.h"

namespace quillon
{
// Shown over the pad grid while the beat editor shows its FX tab: the four presets of the effect
// one FX row plays, with the row's effect menu and on switch, the open preset's parameters as
// knobs and segmented choices, a reset to the factory preset and arrows that step the pad.
// Presets are written through setFXPresetParam, row settings through the FX lanes' operations.
class FXPresetEditorView : public juce::Component,
                           public juce::TooltipClient,
                           public ProjectStateService::Listener,
                           public juce::ValueTree::Listener
{
public:
    explicit FXPresetEditorView(ProjectStateService& projectState);
    ~FXPresetEditorView() override;

    std::function<void(int row, int preset)> onPresetSelected;
    std::function<void(int pad)> onSelectPad;

    ProjectStateService& project;
    int row = 0;
    int effect = -1;
    int preset = 0;
    bool dragStarted = false;
    int feel = 0;

    // Opens a row and preset from outside, both clamped to 0..3.
    void showRowAndPreset(int newRow, int newPreset);
    void refresh();

    void mouseMove(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void onDidSetProjectState() override;
    void onDidChangeBeatFX(int beat) override;
    juce::String getTooltip() override;
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override;

    // The effect name plus 20 px, from the left of the effect row: the menu's click area.
    juce::Rectangle<int> _effectNameBounds() const;
    void _layoutControls();
    void _configureParam(int place);
    void _applyDivision();

    juce::Rectangle<int> effectRowArea, padLabelArea, titleArea, separatorArea, knobDivider, contentArea;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions;

    theme::IconButton previousPadButton, nextPadButton;
    KnobStyleButton onButton;
    std::array<KnobStyleButton, 4> presetButtons;
    KnobStyleButton resetButton;
    std::array<FXParamKnob, 5> knobs;
    // 0..4 for choice parameters, 5 the feel of a division.
    std::array<FXSegmentedControl, 6> choices;
    FXSegmentedControl& feelControl() { return choices[5]; }

private:
    void knobChanged(int place);
    bool beginsStep(int place);
    void resetPreset();
    void toggleRow();
    void selectPreset(int index);
    void stepPad(int delta);

    FXRackSettings rack;
    std::array<bool, 5> knobHeld {};
    bool updatingControls = false;
};
} // namespace quillon
