/*
 * Paints a rounded, outlined panel with a centred title, and nothing at all for an empty area.
 */
#include "ui/shell/widgets/StandInPanel.h"

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
void paintStandInPanel(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title)
{
    if (area.isEmpty())
        return;
    g.setColour(theme::Palette::panel);
    g.fillRoundedRectangle(area, 12.0f);
    g.setColour(theme::Palette::outline);
    // The half-pixel inset keeps the 1 px outline inside the area, where it is not clipped.
    g.drawRoundedRectangle(area.reduced(0.5f), 12.0f, 1.0f);
    g.setColour(theme::Palette::textMuted);
    g.setFont(theme::Fonts::semiBold(15.0f, 0.05f));
    g.drawText(title, area.reduced(8.0f), juce::Justification::centred, true);
}
} // namespace quillon
