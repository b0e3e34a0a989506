#include "ui/beateditor/PadStripPanels.h"

#include "ui/shell/widgets/StandInPanel.h"

namespace quillon
{
namespace
{
// Holds the place of one panel until its view comes: its title on a themed panel.
class StandInSidePanel : public juce::Component
{
public:
    explicit StandInSidePanel(std::function<juce::String()> titleSource) : title(std::move(titleSource)) {}

    void paint(juce::Graphics& g) override { paintStandInPanel(g, getLocalBounds().toFloat(), title()); }

private:
    std::function<juce::String()> title;
};

// The side area with stand-in views: it keeps the learning state, so the strip's switching works.
class StandInPadStripPanels : public PadStripPanels
{
public:
    juce::Component& getMasterStrip() override { return masterStrip; }
    juce::Component& getPadNotePanel() override { return padNotePanel; }
    juce::Component& getSwingTracksPanel() override { return swingTracksPanel; }

    int getLearningPad() const override { return learningPad; }
    bool isLearning() const override { return learning; }

    void startLearning(int pad) override
    {
        learningPad = pad;
        learning = true;
        padNotePanel.repaint();
    }

    void stopLearning() override
    {
        learning = false;
        learningPad = -1;
        padNotePanel.repaint();
    }

    void refreshPadNotePanel() override { padNotePanel.repaint(); }
    void refreshSwingTracksPanel() override { swingTracksPanel.repaint(); }

private:
    int learningPad = -1;
    bool learning = false;
    StandInSidePanel masterStrip { [] { return juce::String("Master strip"); } };
    StandInSidePanel padNotePanel { [this] { return "Pad notes: learning pad " + juce::String(learningPad + 1); } };
    StandInSidePanel swingTracksPanel { [] { return juce::String("Swing tracks"); } };
};
} // namespace

std::unique_ptr<PadStripPanels> makePadStripPanels(QuillonAudioProcessor&, ProjectStateService&)
{
    return std::make_unique<StandInPadStripPanels>();
}
} // namespace quillon
