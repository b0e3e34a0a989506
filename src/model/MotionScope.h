#pragma once

namespace quillon
{
class ProjectStateService;

// The steps a motion acts on and saves from: a first step and a count of steps.
struct MotionScope
{
    int first = 0;
    int length = 16;
};

// The first step of the pad's loop range: where every motion's phase starts, whatever its scope.
// 0 for a pad outside 0..15.
int loopStartStep(const ProjectStateService& service, int beat);

// The shown bar, or with wholePattern the pad's loop range.
MotionScope motionScope(const ProjectStateService& service, int beat, int bar, bool wholePattern);

// The length in bars (1, 2, 4 or 8) a motion saved from a scope of `steps` steps gets.
int motionSaveBars(int steps) noexcept;
} // namespace quillon
