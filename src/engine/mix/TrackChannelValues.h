#pragma once

#include <array>
#include <atomic>

#include "engine/parameters/Parameters.h"
#include "engine/mix/TrackChannelNames.h"

namespace quillon
{
// The value sent on each per-track engine channel, in the order of kTrackChannelBaseNames.
using TrackChannelValues = std::array<std::array<float, kNumTrackChannels>, kNumTracks>;

// The current value of the host parameter behind each channel, in the parameter's own units (a
// choice as its index).
void readTrackChannelValues(const Parameters& parameters, TrackChannelValues& values);

// The values as the message thread writes them and the audio thread reads them, each on its own:
// a channel is a value of its own to the engine too.
using SharedTrackChannelValues = std::array<std::array<std::atomic<float>, kNumTrackChannels>, kNumTracks>;
void storeTrackChannelValues(const TrackChannelValues& values, SharedTrackChannelValues& shared) noexcept;
} // namespace quillon
