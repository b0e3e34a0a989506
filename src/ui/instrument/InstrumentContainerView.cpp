#include "ui/instrument/InstrumentContainerView.h"

#include "model/Sizes.h"
#include "ui/shell/widgets/StandInPanel.h"

namespace quillon
{
InstrumentContainerView::InstrumentContainerView(QuillonAudioProcessor& owner, ProjectStateService& project,
                                                 std::function<void()> incompatibleSample)
    : onIncompatibleSample(std::move(incompatibleSample)), processor(owner), projectState(project)
{
}

void InstrumentContainerView::selectTrack(int track)
{
    if (track < 0 || track >= kNumTracks || track == shownTrack)
        return;
    shownTrack = track;
    repaint();
}

void InstrumentContainerView::paint(juce::Graphics& g)
{
    paintStandInPanel(g, getLocalBounds().toFloat(), "Instrument: track " + juce::String(shownTrack + 1));
}
} // namespace quillon
