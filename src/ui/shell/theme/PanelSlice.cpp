/*
 * Paints a child with the stretch of gradient that lies behind it, by turning its top and bottom
 * edges into fractions of the parent's height.
 */
#include "ui/shell/theme/PanelSlice.h"

#include <algorithm>

#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/PanelDrawing.h"

namespace quillon::theme
{
void fillPanelSlice(juce::Graphics& g, juce::Component& component)
{
    const auto* parent = component.getParentComponent();
    if (parent == nullptr || parent->getHeight() <= 0)
    {
        g.fillAll(Palette::panel);
        return;
    }
    const auto parentHeight = (float) parent->getHeight();
    // In a parent 400 high, a child from y 100 to 300 gets 0.25 and 0.75; an edge outside the
    // parent is held to an end colour.
    const float t0 = std::clamp((float) component.getY() / parentHeight, 0.0f, 1.0f);
    const float t1 = std::clamp((float) component.getBottom() / parentHeight, 0.0f, 1.0f);
    const auto top = panelGradientTop();
    const auto bottom = panelGradientBottom();
    g.setGradientFill(juce::ColourGradient::vertical(top.interpolatedWith(bottom, t0), 0.0f,
                                                     top.interpolatedWith(bottom, t1), (float) component.getHeight()));
    g.fillAll();
}
} // namespace quillon::theme
