#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

namespace quillon::trackrow
{
// Header children of a track row, each 17 px high at y 0.
inline const juce::Rectangle<int> previewBounds { 0, 0, 18, 17 };
inline const juce::Rectangle<int> nameBounds { 20, 0, 50, 17 };
inline const juce::Rectangle<int> holdBounds { 71, 0, 17, 17 };
inline const juce::Rectangle<int> muteBounds { 88, 0, 17, 17 };
inline const juce::Rectangle<int> soloBounds { 110, 0, 17, 17 };
inline constexpr int firstStepX = 131; // the solo button's right edge + 4
// The pitch button sits in the editor's margin left of the row, so the row's own children keep
// their places: relative to the row's origin, 2 px before it.
inline const juce::Rectangle<int> pitchBounds { -25, 0, 23, 17 };

// The sixteen step buttons of a row `rowWidth` wide: four groups of four, 2 px between steps,
// 6 px between groups, the last group ending at the row's right edge.
std::array<juce::Rectangle<int>, 16> stepBounds(int rowWidth);

// The column whose [x, x + width) holds x (rounded), or -1 in a gap or outside the steps.
int stepColumnAt(const std::array<juce::Rectangle<int>, 16>& steps, float x);
} // namespace quillon::trackrow
