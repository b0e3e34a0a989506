#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Sizes.h"

namespace quillon
{
// One hit of one track.
struct BeatEventV3
{
    int32_t step = 0; // 0..127, the sort key of a list
    int32_t offset = 0; // timing offset 0..20
    int32_t velocity = 100; // 1..127
    bool ratchet = false;
    int32_t ratchetCount = 2; // 2..4; kept and compared also when ratchet is off

    bool operator==(const BeatEventV3& other) const noexcept
    {
        return step == other.step && offset == other.offset && velocity == other.velocity && ratchet == other.ratchet
               && ratchetCount == other.ratchetCount;
    }
    bool operator!=(const BeatEventV3& other) const noexcept { return ! (*this == other); }
};

using BeatEventList = std::vector<BeatEventV3>;

// Twelve step-sorted event lists, index = track (KICK .. CABASA).
using BeatTracks = std::array<BeatEventList, kNumTracks>;

// A legacy event is a short list of ints (step, offset, velocity); kept only to write the legacy text.
using LegacyBeatEvent = std::vector<int>;
using LegacyBeatTracks = std::array<std::vector<LegacyBeatEvent>, kNumTracks>;

// Twelve ascending lists of distinct selected steps, index = track.
struct StepSelection
{
    std::array<std::vector<int>, kNumTracks> tracks;

    std::vector<int>& operator[](int track) { return tracks[(std::size_t) track]; }
    const std::vector<int>& operator[](int track) const { return tracks[(std::size_t) track]; }

    bool contains(int track, int step) const;
    bool isEmpty() const noexcept;
    void clear() noexcept;
};
} // namespace quillon
