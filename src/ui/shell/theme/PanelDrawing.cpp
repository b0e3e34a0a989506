/*
 * Paints panels and raised surfaces from the same two layers, a vertical gradient and then a
 * bright line at the top. drawPanel takes any rectangle and adds an outline, while fillRaised
 * works from a fixed origin and leaves the outline to its caller. The shading amounts depend on
 * the theme: light mixes in more white at the top and less black at the bottom than dark does.
 */
#include "ui/shell/theme/PanelDrawing.h"

#include <algorithm>

#include "ui/shell/theme/Palette.h"

namespace quillon::theme
{
namespace
{
const juce::Colour white { 0xffffffffu };
const juce::Colour black { 0xff000000u };

void fillGradient(juce::Graphics& g, juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area, float radius)
{
    // The gradient spans exactly the filled area, so its end colours fall on the top and bottom
    // edges.
    g.setGradientFill(juce::ColourGradient::vertical(top, area.getY(), bottom, area.getBottom()));
    g.fillRoundedRectangle(area, radius);
}

// The bright line along the top edge; only panels of 6 px and more have room for it.
void strokeTopHighlight(juce::Graphics& g, float x, float y, float width, float height, float radius)
{
    // 0x8c is about 55% opacity and 0x11 about 7%. The stroke goes all the way round, but the
    // gradient fades to nothing within the corner radius, or 2.5 px if that is larger, so only the
    // top shows.
    const auto alpha = (juce::uint8)(lightThemeApplied() ? 0x8c : 0x11);
    g.setGradientFill(juce::ColourGradient::vertical(white.withAlpha(alpha), y, white.withAlpha((juce::uint8) 0),
                                                     y + std::max(radius, 2.5f)));
    // The caller passes a corner already moved in by 1 px, so 2 px come off each size and 1 off
    // the radius. A 100 x 40 panel with radius 6 gets a 98 x 38 line with radius 5.
    g.drawRoundedRectangle(x, y, std::max(width - 2.0f, 0.0f), std::max(height - 2.0f, 0.0f),
                           std::max(radius - 1.0f, 0.0f), 1.0f);
}
} // namespace

juce::Colour panelGradientTop() { return Palette::panel.interpolatedWith(white, lightThemeApplied() ? 0.30f : 0.028f); }

juce::Colour panelGradientBottom()
{
    return Palette::panel.interpolatedWith(black, lightThemeApplied() ? 0.02f : 0.045f);
}

void drawPanel(juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius)
{
    fillGradient(g, panelGradientTop(), panelGradientBottom(), bounds, cornerRadius);

    if (bounds.getHeight() >= 6.0f)
        strokeTopHighlight(g, bounds.getX() + 1.0f, bounds.getY() + 1.0f, bounds.getWidth(), bounds.getHeight(),
                           cornerRadius);

    // Drawn last, so that the border lies over the edges of the fill and the highlight. The stroke
    // is centred on the bounds and extends half a pixel outside them.
    g.setColour(Palette::outline);
    g.drawRoundedRectangle(bounds, cornerRadius, 1.0f);
}

void fillRaised(juce::Graphics& g, juce::Colour base, float width, float height, float cornerRadius)
{
    const bool isLight = lightThemeApplied();
    const auto top = base.interpolatedWith(white, isLight ? 0.45f : 0.04f);
    const auto bottom = base.interpolatedWith(black, isLight ? 0.03f : 0.06f);
    // Width and height are the frame's own size, not the component's: a width of 99 covers 0.5 to
    // 99.5.
    fillGradient(g, top, bottom, { 0.5f, 0.5f, width, height }, cornerRadius);

    // 1.5 is the 0.5 origin plus the same 1 px inset that drawPanel uses.
    if (height >= 6.0f)
        strokeTopHighlight(g, 1.5f, 1.5f, width, height, cornerRadius);
}
} // namespace quillon::theme
