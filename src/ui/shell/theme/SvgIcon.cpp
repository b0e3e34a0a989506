/*
 * Draws an icon parsed once from its SVG body, recolouring the stored drawable in place when the
 * wanted colour changes.
 */
#include "ui/shell/theme/SvgIcon.h"

#include "ui/shell/theme/MakeIcon.h"

namespace quillon::theme
{
SvgIcon::SvgIcon(const char* svgBody) : drawable(makeIcon(svgBody)) {}

void SvgIcon::draw(juce::Graphics& g, juce::Colour wanted, juce::Rectangle<float> area, float angle)
{
    if (drawable == nullptr)
        return;
    if (wanted != colour)
    {
        // Only parts that carry exactly the old colour are replaced, so `colour` must be updated
        // in step or later recolouring finds nothing.
        drawable->replaceColour(colour, wanted);
        colour = wanted;
    }
    if (angle == 0.0f)
    {
        drawable->drawWithin(g, area, juce::RectanglePlacement::centred, 1.0f);
        return;
    }
    const juce::Graphics::ScopedSaveState state(g);
    g.addTransform(juce::AffineTransform::rotation(angle, area.getCentreX(), area.getCentreY()));
    drawable->drawWithin(g, area, juce::RectanglePlacement::centred, 1.0f);
}
} // namespace quillon::theme
