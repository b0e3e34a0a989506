#pragma once

namespace quillon::test::bundlerun
{
// The run that the bundle tests and their unwrapped reference both play: a pad with a kick on
// every quarter at 120 BPM, some stopped blocks for the kit to load, then eight quarters playing.
inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 512;
inline constexpr int samplesPerQuarter = 24000;
inline constexpr int quarters = 8;
inline constexpr int stoppedBlocks = 20;
inline constexpr int playingBlocks = (quarters * samplesPerQuarter) / blockSize + 4;
} // namespace quillon::test::bundlerun
