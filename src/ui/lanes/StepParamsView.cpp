#include "ui/lanes/StepParamsView.h"

#include <algorithm>

#include "model/Keys.h"
#include "model/Sizes.h"
#include "ui/lanes/LaneViewPainting.h"

namespace quillon
{
void StepParamsView::reload(int newBeat, int newBar, int newTrack)
{
    beat = newBeat;
    bar = newBar;
    track = std::clamp(newTrack, 0, kNumTracks - 1);
    repaint();
}

void StepParamsView::paint(juce::Graphics& g)
{
    paintLaneColumns(g, getLocalBounds().toFloat(), playheadStep, "PARAM " + defaultPadNames(track));
}
} // namespace quillon
