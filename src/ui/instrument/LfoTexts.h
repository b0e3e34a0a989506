#pragma once

#include <juce_core/juce_core.h>

// What the LFO panel shows of an LFO's host parameters.
namespace quillon::lfotext
{
inline constexpr int kNumShapes = 5;

// "Sine", "Triangle", "Saw", "Square" or "Random"; a shape outside 0..4 shows the nearer end.
juce::String shapeText(int shape);

// The shape a click on the shape button selects: the next one, Random wrapping to Sine.
int nextShape(int shape) noexcept;

// The LFO's track choice holds 0 for no target and track + 1 otherwise.
bool hasTarget(int trackChoice) noexcept;

// "No target", or the track's name, a blank and the target's name ("SNARE Send 1"); a target
// outside 0..10 shows the nearer end of the list ("Pitch" or "Attack").
juce::String targetText(int trackChoice, int target);

// The depth knob's text: round(value * 100) and "%".
juce::String depthText(double value);
} // namespace quillon::lfotext
