#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

class QuillonAudioProcessor;

namespace quillon
{
// The top bar's output meter: left and right bars on a 36 dB scale with accent, warning and
// danger zones. It polls the processor's atomic levels on a 33 ms timer (no lock the audio thread
// takes), rises at once, falls by 0.85 a tick, and repaints only when a bar's length changes.
class VolumeMeterView : public juce::Component,
                        public juce::SettableTooltipClient,
                        public juce::Timer
{
public:
    explicit VolumeMeterView(QuillonAudioProcessor* processor);

    std::function<void()> onClick;
    QuillonAudioProcessor* processor;
    std::array<float, 2> smoothed {};
    std::array<int, 2> drawnWidth { -1, -1 };
    bool hovered = false;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void timerCallback() override;

    // One tick's smoothing; true when a bar's drawn length changed, so the meter must repaint.
    bool updateLevels();

    // The bar's share of the width for a linear level: 0 at -36 dBFS and below, 1 at 0 dBFS.
    static float levelFraction(float level);

    static constexpr float fallPerTick = 0.85f;
    static constexpr float amberFrom = 0.75f;
    static constexpr float redFrom = 0.9166667f;

private:
    void paintBar(juce::Graphics&, float level, juce::Rectangle<float> bar) const;
};
} // namespace quillon
