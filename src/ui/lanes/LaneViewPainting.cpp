/*
 * Paints a plain grid of sixteen equal columns, the playhead highlight first so that the grid
 * lines and the caption stay visible on top of it.
 */
#include "ui/lanes/LaneViewPainting.h"

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
void paintLaneColumns(juce::Graphics& g, juce::Rectangle<float> area, int playheadStep, const juce::String& caption)
{
    const float column = area.getWidth() / 16.0f;
    // A step outside 0..15 draws no highlight.
    if (playheadStep >= 0 && playheadStep < 16)
    {
        g.setColour(theme::Palette::accentSoft);
        g.fillRect(area.getX() + column * (float) playheadStep, area.getY(), column, area.getHeight());
    }
    g.setColour(theme::Palette::laneGrid);
    // Starts at 1 because only the inner boundaries get a line.
    for (int c = 1; c < 16; ++c)
        g.fillRect(area.getX() + column * (float) c, area.getY(), 1.0f, area.getHeight());
    g.setColour(theme::Palette::textMuted);
    g.setFont(theme::Fonts::semiBold(12.0f));
    g.drawText(caption, area.reduced(8.0f), juce::Justification::bottomRight, false);
}
} // namespace quillon
