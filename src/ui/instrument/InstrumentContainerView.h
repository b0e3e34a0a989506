#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;

// The instrument area shown in place of the pad strip, as far as its owner uses it: its callbacks,
// the overlay host and the track it shows. Drawn as a labelled panel until its views are built.
class InstrumentContainerView : public juce::Component
{
public:
    InstrumentContainerView(QuillonAudioProcessor& processor, ProjectStateService& projectState,
                            std::function<void()> onIncompatibleSample);

    std::function<void()> onIncompatibleSample;
    std::function<void()> onKits;
    std::function<void(int track)> onEq;
    std::function<void(int track)> onSample;
    juce::Component* overlayHost = nullptr;

    void selectTrack(int track);
    int getShownTrack() const noexcept { return shownTrack; }
    void refresh() { repaint(); }

    // The buttons that open the kit panel, the EQ editor and the sample browser for the shown track.
    juce::TextButton kitsButton { "Drum Kits" }, eqButton { "EQ" }, sampleButton { "Samples" };

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    QuillonAudioProcessor& processor;
    ProjectStateService& projectState;
    int shownTrack = 0;
};
} // namespace quillon
