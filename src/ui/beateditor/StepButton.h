#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// One step of a track row: a rounded square, lit by velocity, shifted by its timing offset, with
// ratchet marks. Its toggle state says whether the step is on; a click does not toggle it itself.
class StepButton : public juce::Button
{
public:
    StepButton();

    std::function<void()> onRightClick;
    bool ratchet = false;
    float velocity = 1.0f;
    float offset = 0.0f; // the event's offset / 24
    int column = 0;
    int step = 0;
    bool isPlaying = false;

    // Back to an off step's look.
    void resetVisuals();

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
};
} // namespace quillon
