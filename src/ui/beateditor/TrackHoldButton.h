#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/theme/SvgIcon.h"

namespace quillon
{
// The pin of a row that holds the track against Generate, Paste and Clear.
class TrackHoldButton : public juce::Component,
                        public juce::SettableTooltipClient
{
public:
    TrackHoldButton();

    std::function<void()> onClick;

    void setHeld(bool held);
    bool getHeld() const noexcept { return isHeld; }

    void mouseUp(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent&) override { repaint(); }
    void mouseExit(const juce::MouseEvent&) override { repaint(); }
    void paint(juce::Graphics& g) override;

private:
    theme::SvgIcon icon;
    bool isHeld = false;
};
} // namespace quillon
