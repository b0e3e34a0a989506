/*
 * Owns the three side panels of the pad strip and hides their concrete types behind the
 * PadStripPanels interface. Events flow outwards through the strip's callbacks, while opening,
 * closing and refreshing flow inwards to the panels. Whether a pad is learning is read from the
 * note panel each time, so no second flag can disagree with it.
 */
#include "ui/beateditor/PadStripPanels.h"

#include "ui/beateditor/panels/MasterStripView.h"
#include "ui/beateditor/panels/PadNotePanel.h"
#include "ui/beateditor/panels/SwingTracksPanel.h"

namespace quillon
{
namespace
{
// The three panel views, with their callbacks routed to the strip. The pad-note panel learns while
// it is open on a pad: it opens on a pad and closes through its own operations.
class PadStripSidePanels : public PadStripPanels
{
public:
    PadStripSidePanels(QuillonAudioProcessor& processor, ProjectStateService& projectState)
        : masterStrip(processor), padNotePanel(processor, projectState), swingTracksPanel(projectState)
    {
        // The outer callback is looked up when the event fires, so the strip may set it after
        // construction or leave it empty. The lambdas capture this, so the object must stay at one
        // address.
        masterStrip.onEditSwingTracks = [this] {
            if (onEditSwing)
                onEditSwing();
        };
        padNotePanel.onDone = [this] {
            if (onPadNotesClosed)
                onPadNotesClosed();
        };
        swingTracksPanel.onDone = [this] {
            if (onSwingDone)
                onSwingDone();
        };
    }

    juce::Component& getMasterStrip() override { return masterStrip; }
    juce::Component& getPadNotePanel() override { return padNotePanel; }
    juce::Component& getSwingTracksPanel() override { return swingTracksPanel; }

    int getLearningPad() const override { return padNotePanel.getPad(); }
    // A negative pad from the panel means that it is not open on one.
    bool isLearning() const override { return padNotePanel.getPad() >= 0; }

    void startLearning(int pad) override
    {
        // Asking for the pad that is already open leaves the panel as it is; another pad switches
        // it over without a close first.
        if (pad != padNotePanel.getPad())
            padNotePanel.openForPad(pad);
    }

    void stopLearning() override { padNotePanel.close(); }

    void refreshPadNotePanel() override { padNotePanel.refresh(); }
    void refreshSwingTracksPanel() override { swingTracksPanel.refresh(); }

private:
    MasterStripView masterStrip;
    PadNotePanel padNotePanel;
    SwingTracksPanel swingTracksPanel;
};
} // namespace

std::unique_ptr<PadStripPanels> makePadStripPanels(QuillonAudioProcessor& processor, ProjectStateService& projectState)
{
    return std::make_unique<PadStripSidePanels>(processor, projectState);
}
} // namespace quillon
