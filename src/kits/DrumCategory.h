#pragma once

// Drum categories of the sound pool, kit generation and the preset import: 0..11 are the track
// indexes KICK .. CABASA, 12 is a tom whose size is not known; negative means none.
namespace quillon
{
inline constexpr int kNumDrumCategories = 13;
inline constexpr int kUnsizedTomCategory = 12;
inline constexpr int kLowTomTrack = 6;
inline constexpr int kMidTomTrack = 7;
inline constexpr int kHighTomTrack = 8;

inline bool isTomTrack(int track) noexcept { return track >= kLowTomTrack && track <= kHighTomTrack; }
} // namespace quillon
