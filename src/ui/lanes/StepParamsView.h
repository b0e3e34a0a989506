#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/lanes/LaneSelectionCallbacks.h"

namespace quillon
{
// The velocity, timing and ratchet lanes of one track on the PARAM tab: the surface the beat
// editor drives. Drawing and editing the lanes come with their own work.
class StepParamsView : public juce::Component
{
public:
    StepParamsView() = default;

    void reload(int beat, int bar, int track);

    LaneSelectionCallbacks selection;

    int beat = -1;
    int bar = -1;
    int track = -1;
    int playheadStep = -1;

    bool selectionMode = false;
    bool selectionDragPending = false;
    int selectionAnchor = -1;
    std::array<bool, 3> selectedLanes {};

    void paint(juce::Graphics& g) override;
};
} // namespace quillon
