#pragma once

#include "ui/shell/theme/FlatKnobLookAndFeel.h"

namespace quillon::theme
{
// The flat knob of a host-parameter knob view, with its value box styled in the theme that was
// active when it was built.
class InstrumentKnobLookAndFeel : public FlatKnobLookAndFeel
{
public:
    InstrumentKnobLookAndFeel();

    juce::Font getLabelFont(juce::Label&) override;
};
} // namespace quillon::theme
