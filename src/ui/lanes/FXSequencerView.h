#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/Sizes.h"
#include "ui/lanes/LaneSelectionCallbacks.h"

namespace quillon
{
// The four FX sequencer rows of the shown pad on the FX tab: the surface the beat editor and the
// root view drive. Drawing and editing the rows come with their own work.
class FXSequencerView : public juce::Component
{
public:
    FXSequencerView() = default;

    void reload(int beat, int bar);

    LaneSelectionCallbacks selection;
    // A row became the current row, with its preset 0..3.
    std::function<void(int row, int preset)> onRowFocused;

    int beat = -1;
    int bar = -1;
    int playheadStep = -1;
    int currentRow = 0;
    std::array<int, kNumFXRows> rowPreset {};

    bool selectionMode = false;
    bool isDragging = false;
    int rangeRow = -1;
    std::array<bool, kNumFXRows> selectedRows {};

    // Makes `row` the current row and tells the owner with its preset; ignored outside 0..3.
    void focusRow(int row);
    void setRowPreset(int row, int preset);

    void paint(juce::Graphics& g) override;
};
} // namespace quillon
