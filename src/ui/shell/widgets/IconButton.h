#pragma once

#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/theme/SvgIcon.h"

namespace quillon::theme
{
// An SVG icon button of the top bar and the editors, with an optional busy spin: its owner resets
// `rotation`, starts the timer at its own period and stops it again. The look settings are public;
// the owner writes them and repaints.
class IconButton : public juce::Button,
                   public juce::Timer
{
public:
    IconButton(const juce::String& name, const char* svgBody, const char* svgBodyOn = nullptr);

    SvgIcon normalIcon;
    SvgIcon onIcon;
    std::optional<juce::Colour> iconColourOverride;
    float iconSize = 18.0f;
    float rotation = 0.0f;
    bool showsOnState = false;
    bool accentOnState = false;
    bool roundShape = false;

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void timerCallback() override;

    // The corner radius of the frame: half the smaller side when round, else 6.
    float cornerRadius() const;
    // The colour the icon is drawn in for these hover and press flags.
    juce::Colour iconColour(bool highlighted, bool down) const;
    bool drawsOnBackground() const;
};
} // namespace quillon::theme
