#pragma once

#include <optional>
#include <variant>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/theme/SvgIcon.h"

namespace quillon
{
// A text or icon button drawn as a raised cap, with an optional drop-down chevron.
class KnobStyleButton : public juce::Button
{
public:
    explicit KnobStyleButton(const juce::String& name);

    std::optional<juce::Colour> onColour;
    bool accentOnState = false;
    bool roundShape = false;
    std::variant<std::monostate, theme::SvgIcon> icon;
    bool showsDropDownArrow = false;

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The square the icon is drawn in: min(frame height - 4, frame width - 4, 14) on a side.
    juce::Rectangle<float> iconArea() const;
    // The text's rectangle when the chevron shows.
    juce::Rectangle<float> dropDownTextArea() const;
};
} // namespace quillon
