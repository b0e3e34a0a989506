#pragma once

#include <functional>
#include <utility>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The pill-shaped Generate button: three accent dots that turn while the generator runs, a title
// and an optional second line polled from its owner about five times a second.
class GenerateButton : public juce::Button,
                       public juce::Timer
{
public:
    GenerateButton();

    std::function<std::pair<juce::String, juce::String>()> textSource;
    bool running = false;
    float spinAngle = 0.0f;
    int tickCount = 0;
    juce::String title { "Generate" };
    juce::String subtitle;

    void setRunning(bool shouldRun);

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void timerCallback() override;
};
} // namespace quillon
