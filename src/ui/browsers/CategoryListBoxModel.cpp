/*
 * Paints one category row, with the selection shown by a pill, an accent colour and a heavier
 * font.
 */
#include "ui/browsers/CategoryListBoxModel.h"

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
void CategoryListBoxModel::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    using theme::Palette;
    if (selected)
    {
        g.setColour(Palette::surfaceRaised);
        // The pill is inset by 6 at the sides and 2 above and below: a row of 100 by 19 gets one
        // of 88 by 15. The text starts 6 further in.
        g.fillRoundedRectangle(6.0f, 2.0f, (float) (width - 12), (float) (height - 4), 4.0f);
        g.setColour(Palette::accent);
        g.setFont(theme::Fonts::semiBold(13.5f));
    }
    else
    {
        g.setColour(Palette::textSecondary);
        g.setFont(theme::Fonts::regular(13.5f));
    }
    g.drawText(names[row], 12, 2, width - 20, height - 4, juce::Justification::centredLeft, true);
}
} // namespace quillon
