#pragma once

#include <array>

#include "engine/parameters/Parameters.h"
#include "engine/mix/TrackChannelNames.h"

namespace quillon
{
// The value sent on each per-track engine channel, in the order of kTrackChannelBaseNames.
using TrackChannelValues = std::array<std::array<float, kNumTrackChannels>, kNumTracks>;

// The current value of the host parameter behind each channel, in the parameter's own units (a
// choice as its index). Reads only the parameters' atomics: safe on the audio thread.
void readTrackChannelValues(const Parameters& parameters, TrackChannelValues& values) noexcept;
} // namespace quillon
