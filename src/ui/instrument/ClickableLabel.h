#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// A label that acts as a button: a press calls onClick and nothing else (no editing, no drag).
class ClickableLabel : public juce::Label
{
public:
    std::function<void()> onClick;

    void mouseDown(const juce::MouseEvent&) override;
};
} // namespace quillon
