#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/Sizes.h"
#include "ui/lanes/LaneSelectionCallbacks.h"

namespace quillon
{
// The four parameter-lock lanes of one track on the LOCK tab. This is the surface the beat editor
// drives; the lanes' drawing and editing come with their own work.
class StepLocksView : public juce::Component
{
public:
    StepLocksView() = default;

    // Takes the pad, bar and track to show; the next paint draws them.
    void reload(int beat, int bar, int track);

    LaneSelectionCallbacks selection;
    // Where the motions menu opens, in screen coordinates.
    std::function<juce::Rectangle<int>()> getMenuTargetArea;

    int beat = -1;
    int bar = -1;
    int track = -1;
    int playheadStep = -1; // column 0..15 of the shown bar, -1 none
    std::array<float, kNumLockParameters> baseValues {};

    bool selectionMode = false;
    bool selectionDragPending = false;
    int selectionAnchor = -1;
    std::array<bool, kNumLockParameters> selectedParameters {};
    int zoomedParameter = -1;
    std::array<int, 4> laneParameters { 0, 1, 2, 3 };

    bool hasSelectedParameter() const;
    void paint(juce::Graphics& g) override;
};
} // namespace quillon
