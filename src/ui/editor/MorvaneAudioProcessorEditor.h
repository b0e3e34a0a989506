#pragma once

#include <functional>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/processor/MessageThreadGuard.h"
#include "ui/editor/root/RootViewV2.h"
#include "ui/shell/theme/AppLookAndFeel.h"
#include "ui/shell/theme/ModeChanges.h"

class QuillonAudioProcessor;

// The plug-in's window: scales the root view's fixed canvas to the window at its aspect ratio,
// owns the tooltip window, remembers its size (not in the standalone, whose window keeps its own)
// and rebuilds the root view when the theme changes.
// The guard comes first so that it is destroyed last: a host may delete the editor off the
// message thread while that thread paints or animates it.
class MorvaneAudioProcessorEditor : private quillon::MessageThreadGuard,
                                    public juce::AudioProcessorEditor,
                                    public juce::ValueTree::Listener,
                                    public juce::ChangeListener
{
public:
    explicit MorvaneAudioProcessorEditor(QuillonAudioProcessor& owner);
    ~MorvaneAudioProcessorEditor() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    static constexpr int canvasWidth = 1074;
    static constexpr int canvasHeight = 563;
    static constexpr float aspect = 1.9076376f;
    static constexpr float aspectTolerance = 0.01f;

    quillon::RootViewV2* getRootView() const noexcept { return rootView.get(); }
    juce::TooltipWindow& getTooltipWindow() noexcept { return tooltipWindow; }
    int getTooltipDelay() const noexcept { return tooltipDelayMs; }

    // The window size `resized` settles on for a size a host gives; the size itself when its
    // ratio is close enough to the canvas's.
    static juce::Rectangle<int> correctedSize(int width, int height);

private:
    // The size limits and the shape. A size asked from outside (a host, a wrapper) lands on
    // correctedSize, whatever size the editor had before; only a drag the user is making follows the
    // pointer as JUCE's constrainer does.
    class Constrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                         const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                         bool isStretchingBottom, bool isStretchingRight) override;
    };

    void applyTooltipFlag();
    void buildRootView();
    // Looks at the host's windows a few times after a host's resize (parentSizeChanged).
    class HostWindowWatch : public juce::Timer
    {
    public:
        std::function<void()> onTick;
        void timerCallback() override { onTick(); }
    };

    // Inside JUCE's LV2 wrapper: the host's window follows the editor's size (parentSizeChanged).
    void showTheHostItsSize();
    void checkTheHostsWindow();

    static constexpr int kHostWindowChecks = 10;
    static constexpr int kHostWindowCheckMs = 200;

    std::shared_ptr<quillon::theme::AppLookAndFeel> lookAndFeel;
    std::shared_ptr<quillon::theme::ModeChanges> modeChanges;
    QuillonAudioProcessor& quillonProcessor;
    std::unique_ptr<quillon::RootViewV2> rootView;
    juce::TooltipWindow tooltipWindow { this, 1000000 };
    quillon::ProjectStateService& projectState;
    Constrainer constrainer;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;
    int tooltipDelayMs = 1000000;
    HostWindowWatch hostWindowWatch;
    int hostWindowChecksLeft = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MorvaneAudioProcessorEditor)
};
