/*
 * Renders a panel's shadow into an image and reuses it until the panel changes. On each paint,
 * draw asks needsRender, which compares against the bounds and corner that setBounds stored, and
 * then blits. The `shadow` settings are not compared, so changing them later needs a direct
 * setBounds call.
 */
#include "ui/shell/theme/CachedShadow.h"

#include <algorithm>
#include <cmath>

namespace quillon::theme
{
void CachedShadow::setBounds(juce::Rectangle<float> panelBounds, float panelCornerRadius)
{
    bounds = panelBounds;
    cornerRadius = panelCornerRadius;

    const auto moved = bounds.translated((float) shadow.offset.x, (float) shadow.offset.y);
    // The image spans the panel and its offset copy, plus the blur radius and 2 px on each side. A
    // 100 by 50 panel at (10, 10) with offset (0, 4) and radius 12 gives origin (-4, -4) and size
    // 128 by 82.
    const auto both = (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f) ? bounds.getUnion(moved) : moved;
    const int margin = shadow.radius + 2;
    const int left = (int) std::floor(both.getX()), top = (int) std::floor(both.getY());
    imageOrigin = { left - margin, top - margin };
    imageWidth = std::max((int) std::ceil(both.getRight()) - left + 2 * margin, 0);
    imageHeight = std::max((int) std::ceil(both.getBottom()) - top + 2 * margin, 0);

    image = juce::Image(juce::Image::ARGB, std::max(imageWidth, 1), std::max(imageHeight, 1), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::translation((float) -imageOrigin.x, (float) -imageOrigin.y));
    juce::Path path;
    path.addRoundedRectangle(bounds, cornerRadius);
    shadow.drawForPath(g, path);
}

bool CachedShadow::needsRender(juce::Rectangle<float> panelBounds, float panelCornerRadius) const
{
    // Position counts too: moving a panel without resizing it renders again.
    return ! image.isValid() || panelBounds != bounds || panelCornerRadius != cornerRadius;
}

void CachedShadow::draw(juce::Graphics& g, juce::Rectangle<float> panelBounds, float panelCornerRadius)
{
    if (panelBounds.getWidth() > 0.0f && panelBounds.getHeight() > 0.0f && needsRender(panelBounds, panelCornerRadius))
        setBounds(panelBounds, panelCornerRadius);
    if (image.isValid() && g.clipRegionIntersects({ imageOrigin.x, imageOrigin.y, imageWidth, imageHeight }))
        g.drawImageAt(image, imageOrigin.x, imageOrigin.y);
}
} // namespace quillon::theme
