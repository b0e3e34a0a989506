/*
 * Paints a rounded button filled with the accent colour, then its centred label on top. Only the
 * fill reacts to the mouse; the pressed state is ignored by both steps. Colours come from the
 * palette at each paint.
 */
#include "ui/shell/theme/CustomLookAndFeel3B.h"

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
void CustomLookAndFeel3B::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool)
{
    // brighter returns a new colour, so the shared accent role itself is not changed.
    g.setColour(highlighted ? theme::Palette::accent.brighter(0.08f) : theme::Palette::accent);
    g.fillRoundedRectangle(button.getLocalBounds().toFloat(), 6.0f);
}

juce::Font CustomLookAndFeel3B::getTextButtonFont(juce::TextButton&, int) { return theme::Fonts::regular(13.5f); }

void CustomLookAndFeel3B::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont(theme::Fonts::semiBold(13.5f));
    g.setColour(theme::Palette::textOnAccent);
    g.drawText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}
} // namespace quillon
