#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/browsers/CircularProgressView.h"
#include "ui/browsers/RandomiserSliderCustomLookAndFeel.h"
#include "ui/shell/widgets/IconButton.h"

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;
class TransportView;

// The MUTATE panel: how many repetitions of the playing pad pass between variations, how strong
// each layer's variation is, and a ring that shows how far the current period has played. It
// mirrors the stored values, also when they change elsewhere.
class RandomiserView : public juce::Component,
                       public juce::ValueTree::Listener,
                       public juce::Timer
{
public:
    RandomiserView(QuillonAudioProcessor& processor, ProjectStateService& projectState);
    ~RandomiserView() override;

    static constexpr int panelWidth = 236;
    static constexpr int panelHeight = 165;

    void _stepCycles(int delta);
    void _setLayerLevel(int layer, int level);
    void _refreshCycles();
    void _refreshLevelButtons();

    juce::TextButton& levelButton(int layer, int level) { return levelButtons[(size_t) (layer * 5 + level)]; }

    void paint(juce::Graphics&) override;
    void resized() override;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void timerCallback() override;

    QuillonAudioProcessor& processor;
    // The transport flags and the player, as the view reads them.
    const TransportView& transport;
    ProjectStateService& projectState;
    RandomiserSliderCustomLookAndFeel levelLook;
    theme::IconButton loopCounterDown, loopCounterUp;
    juce::Label titleLabel;
    CircularProgressView progressView;
    juce::Label cycleLabel;
    juce::Label cyclesCaption, notesCaption, locksCaption, fxCaption;
    std::array<juce::TextButton, 15> levelButtons;

private:
    void _onPropertyChanged(const juce::Identifier& property);

    // The tree handle the listener was added to.
    juce::ValueTree temporaryTree;

    JUCE_DECLARE_WEAK_REFERENCEABLE(RandomiserView)
    JUCE_DECLARE_NON_COPYABLE(RandomiserView)
};
} // namespace quillon
