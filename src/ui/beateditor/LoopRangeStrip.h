#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The line above the bar thumbnails that shows the loop range, with a handle at each end.
class LoopRangeStrip : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    std::function<void(int, int)> onCommit; // on release after a handle drag
    std::function<void(int, int)> onChange; // while a handle moves

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    int dragHandle = 0; // 0 none, 1 start, 2 end
    int startBar = 0;
    int endBar = 7;
    std::array<float, 9> barEdges {};
};
} // namespace quillon
