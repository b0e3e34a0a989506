#include "ui/lanes/StepLocksView.h"

#include <algorithm>

#include "model/Keys.h"
#include "ui/lanes/LaneViewPainting.h"

namespace quillon
{
void StepLocksView::reload(int newBeat, int newBar, int newTrack)
{
    beat = newBeat;
    bar = newBar;
    track = std::clamp(newTrack, 0, kNumTracks - 1);
    repaint();
}

bool StepLocksView::hasSelectedParameter() const
{
    return std::any_of(selectedParameters.begin(), selectedParameters.end(), [](bool on) { return on; });
}

void StepLocksView::paint(juce::Graphics& g)
{
    paintLaneColumns(g, getLocalBounds().toFloat(), playheadStep, "LOCK " + defaultPadNames(track));
}
} // namespace quillon
