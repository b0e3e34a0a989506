/*
 * Builds a path from a list of points and strokes it in one go; an empty list gives an empty path.
 */
#include "ui/shell/theme/StrokedShapes.h"

namespace quillon::theme
{
void strokePolyline(juce::Graphics& g, std::initializer_list<juce::Point<float>> points, float thickness,
                    juce::Colour colour)
{
    juce::Path path;
    bool first = true;
    for (const auto& point : points)
    {
        // Without an explicit start, lineTo would begin the line at the origin.
        if (first)
            path.startNewSubPath(point);
        else
            path.lineTo(point);
        first = false;
    }
    g.setColour(colour);
    g.strokePath(path, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace quillon::theme
