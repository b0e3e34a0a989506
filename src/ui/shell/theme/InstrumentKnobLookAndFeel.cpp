/*
 * Adds text box colours and a label font to the flat knob, whose drawing is inherited unchanged.
 */
#include "ui/shell/theme/InstrumentKnobLookAndFeel.h"

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::theme
{
InstrumentKnobLookAndFeel::InstrumentKnobLookAndFeel()
{
    // These are copies of the palette's values, whereas the inherited knob drawing reads the
    // palette at each paint. After applyTheme, a new instance is needed for the box to match.
    setColour(juce::Slider::textBoxTextColourId, Palette::textMuted);
    setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::Slider::textBoxHighlightColourId, Palette::accent.withAlpha((juce::uint8) 0x66));
    setColour(juce::TextEditor::textColourId, Palette::textPrimary);
    setColour(juce::TextEditor::backgroundColourId, Palette::surface);
    setColour(juce::CaretComponent::caretColourId, Palette::accent);
}

juce::Font InstrumentKnobLookAndFeel::getLabelFont(juce::Label&) { return Fonts::regular(12.0f); }
} // namespace quillon::theme
