#pragma once

#include <array>
#include <vector>

#include "generator/FXGesture.h"
#include "model/BeatFXRows.h"
#include "model/Sizes.h"

namespace quillon
{
// Invents FX gestures for the loop window [start, start + length) of a pad from the FX density
// and tension (0 Low, 0.5 Mid, 1 High), in the order they were placed; out is cleared first.
// rowEffect is each row's effect index 0..8. Held rows receive nothing, and their non-zero steps
// in rows keep every row off those steps. Deterministic for a seed (taken as 32-bit unsigned).
// A window shorter than a bar or a negative start gives no gestures.
void generateFXSequence(std::vector<FXGesture>& out, int start, int length, int seed,
                        const std::array<int, kNumFXRows>& rowEffect, const std::array<bool, kNumFXRows>& held,
                        float density, float tension, const BeatFXRows& rows, bool drumAndBass);
} // namespace quillon
