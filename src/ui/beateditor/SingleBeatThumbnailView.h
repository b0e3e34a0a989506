#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/BeatBars.h"
#include "ui/beateditor/QuillonComponent.h"

namespace quillon
{
// One bar of the pad as a grid of dots, 12 rows (CABASA at the top) by 16 steps. It takes no
// clicks: the overview handles them.
class SingleBeatThumbnailView : public QuillonComponent,
                                public juce::Component,
                                public juce::SettableTooltipClient
{
public:
    SingleBeatThumbnailView(int bar, float cornerRadius);

    // Replaces the grid and repaints; an equal grid changes nothing. True when it changed.
    bool setGrid(const BarGrid& newGrid);
    const BarGrid& getGrid() const noexcept { return grid; }

    void paint(juce::Graphics& g) override;
    void resized() override {}

    const int bar;
    BarGrid grid;
    const int columns = 16;
    const int rows = 12;
    juce::Colour dotColour, emptyColour, backgroundColour;
    float cornerRadius;
    const float dotScale = 0.95f;
};
} // namespace quillon
