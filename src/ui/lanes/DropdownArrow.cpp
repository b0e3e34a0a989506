/*
 * Fills the arrow as a single path and leaves the graphics context set to `colour`.
 */
#include "ui/lanes/DropdownArrow.h"

namespace quillon
{
void drawDropdownArrow(juce::Graphics& g, juce::Colour colour, juce::Point<float> topLeft)
{
    juce::Path arrow;
    arrow.addTriangle(topLeft, topLeft.translated(4.5f, 6.0f), topLeft.translated(9.0f, 0.0f));
    g.setColour(colour);
    g.fillPath(arrow);
}
} // namespace quillon
