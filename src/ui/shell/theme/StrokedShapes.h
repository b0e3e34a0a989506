#pragma once

#include <initializer_list>

#include <juce_graphics/juce_graphics.h>

namespace quillon::theme
{
// Strokes the open line through `points` with curved joints and rounded ends: the check marks,
// chevrons and arrows the look-and-feels draw.
void strokePolyline(juce::Graphics& g, std::initializer_list<juce::Point<float>> points, float thickness,
                    juce::Colour colour);
} // namespace quillon::theme
