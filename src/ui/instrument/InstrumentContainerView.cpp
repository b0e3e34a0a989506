#include "ui/instrument/InstrumentContainerView.h"

#include "model/Sizes.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/widgets/StandInPanel.h"

namespace quillon
{
InstrumentContainerView::InstrumentContainerView(QuillonAudioProcessor& owner, ProjectStateService& project,
                                                 std::function<void()> incompatibleSample)
    : onIncompatibleSample(std::move(incompatibleSample)), processor(owner), projectState(project)
{
    kitsButton.setTooltip(helpText("inst.kits"));
    eqButton.setTooltip(helpText("sound.eqOpen"));
    sampleButton.setTooltip(helpText("inst.sample"));
    kitsButton.onClick = [this] {
        if (onKits)
            onKits();
    };
    eqButton.onClick = [this] {
        if (onEq)
            onEq(shownTrack);
    };
    sampleButton.onClick = [this] {
        if (onSample)
            onSample(shownTrack);
    };
    for (auto* button : { &kitsButton, &eqButton, &sampleButton })
        addAndMakeVisible(button);
}

void InstrumentContainerView::resized()
{
    auto row = getLocalBounds().reduced(12).removeFromBottom(28);
    for (auto* button : { &kitsButton, &eqButton, &sampleButton })
    {
        button->setBounds(row.removeFromLeft(96));
        row.removeFromLeft(8);
    }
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
