/*
 * Turns LFO parameter values into the panel's words, clamping list indexes so that a choice past
 * either end still gives a text.
 */
#include "ui/instrument/LfoTexts.h"

#include <cmath>

#include "engine/parameters/ParameterChoices.h"
#include "model/Keys.h"
#include "model/Sizes.h"

namespace quillon::lfotext
{
namespace
{
juce::String clampedEntry(const juce::StringArray& names, int index)
{
    return names[juce::jlimit(0, names.size() - 1, index)];
}
} // namespace

juce::String shapeText(int shape) { return clampedEntry(parameterchoices::lfoShapeNames(), shape); }

// A C++ remainder keeps its sign, so kNumShapes is added before the second one: 4 gives 10 % 5 =
// 0, and -1 gives 5 % 5 = 0.
int nextShape(int shape) noexcept { return ((shape % kNumShapes) + kNumShapes + 1) % kNumShapes; }

bool hasTarget(int trackChoice) noexcept { return trackChoice >= 1 && trackChoice <= kNumTracks; }

juce::String targetText(int trackChoice, int target)
{
    if (! hasTarget(trackChoice))
        return "No target";
    return defaultPadNames(trackChoice - 1) + " " + clampedEntry(parameterchoices::lfoTargetNames(), target);
}

juce::String depthText(double value) { return juce::String((int) std::lround(value * 100.0)) + "%"; }
} // namespace quillon::lfotext
