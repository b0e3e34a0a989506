#pragma once

namespace quillon
{
// What the engine's send-effect slot receives for one effect and its two knobs.
struct EffectParameters
{
    double code = 0.0; // the effect number 0..15
    double p1 = 0.0;
    double p2 = 0.0;
};

// Maps a send effect (0..15, clamped) and its A and B knobs (0..1, clamped; NaN counts as 0) to
// the engine's parameters. Each effect has its own curve so the knobs sweep a musical range:
// delay times snap to note divisions, cutoffs and modulation rates are exponential.
EffectParameters effectParametersFor(int effect, float a, float b) noexcept;
} // namespace quillon
