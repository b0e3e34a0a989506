#pragma once

#include <array>

#include "model/SampleRegion.h"
#include "model/Sizes.h"

namespace quillon::engine
{
// The per-track settings playback reads: the audio thread's own copy, which it refreshes at the
// start of each block from what the message thread published.
struct TrackPlaybackSettings
{
    std::array<int, kNumTracks> trackPitch { 36, 37, 38, 39, 42, 46, 41, 47, 43, 51, 49, 69 };
    std::array<int, kNumTracks> trackMidiRouting {}; // 0 = the engine plays the track
    std::array<int, kNumTracks> trackMidiChannel { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }; // 1..16
    std::array<sample::Region, kNumTracks> sampleRegions {};

    // Read once per block.
    std::array<int, kNumTracks> trackLayer {}; // sample layer 0..7 in use
    std::array<int, kNumTracks> chokeGroup {}; // 0 = none
    // The host's swing amount (0..1); below 0 the lists play as they were built.
    double swingAmount = -1.0;
};
} // namespace quillon::engine
