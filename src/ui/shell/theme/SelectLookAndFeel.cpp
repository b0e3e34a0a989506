/*
 * Paints a button as a drop-down field: the background method draws the fill, outline and chevron,
 * and the text method keeps the label clear of the chevron.
 */
#include "ui/shell/theme/SelectLookAndFeel.h"

#include <algorithm>

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/StrokedShapes.h"

namespace quillon::theme
{
void SelectLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool highlighted, bool)
{
    const float w = (float) std::max(button.getWidth() - 1, 0), h = (float) std::max(button.getHeight() - 1, 0);
    fillRaised(g, highlighted ? Palette::surfaceRaised : Palette::surface, w, h, 6.0f);
    g.setColour(button.getToggleState() ? Palette::accent : Palette::outline);
    g.drawRoundedRectangle(0.5f, 0.5f, w, h, 6.0f, 1.0f);
    // The chevron is placed from the right edge: at a button width of 101, w is 100 and its points
    // lie at x 82, 85.5 and 89.
    strokePolyline(
        g, { { w - 18.0f, h / 2.0f - 1.25f }, { w - 14.5f, h / 2.0f + 2.25f }, { w - 11.0f, h / 2.0f - 1.25f } }, 1.75f,
        Palette::textSecondary);
}

void SelectLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont(Fonts::regular(fontSize));
    g.setColour(Palette::textPrimary);
    // The 36 is 10 on the left plus 26 for the chevron: at width 101 the label ends at x 75.
    g.drawFittedText(button.getButtonText(), { 10, 0, std::max(button.getWidth() - 36, 0), button.getHeight() },
                     juce::Justification::centredLeft, 1);
}
} // namespace quillon::theme
