/*
 * Sets the fixed dimensions of a project; kNumSteps is written out, so it must stay kStepsPerBar *
 * kNumBars, 16 * 8 = 128.
 */
#pragma once

namespace quillon
{
inline constexpr int kNumTracks = 12;
inline constexpr int kNumPads = 16;
inline constexpr int kNumSteps = 128; // 8 bars of 16 steps
inline constexpr int kStepsPerBar = 16;
inline constexpr int kNumBars = 8;
inline constexpr int kNumFXRows = 4;
inline constexpr int kNumLockParameters = 15;
inline constexpr int kNumLockLanes = 4;
inline constexpr int kNumSampleLayers = 8;
} // namespace quillon
