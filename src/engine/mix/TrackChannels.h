#pragma once

#include <cstdint>

#include "engine/csound/ControlChannelSetter.h"
#include "engine/mix/TrackChannelNames.h"
#include "engine/mix/TrackChannelValues.h"
#include "engine/parameters/Parameters.h"

namespace quillon
{
// Sends the 12 x 28 per-track engine channels from the host parameters' own values. It remembers
// what each channel last received and writes only the channels whose value changed, so a block with
// untouched knobs costs a read and a comparison per channel, and automation a host moves on its
// audio thread reaches the engine in the block it arrives in, without the message thread.
//
// Audio thread only, one object per engine; pushing never allocates.
class TrackChannels
{
public:
    explicit TrackChannels(const TrackChannelNames& channelNames) noexcept : names(channelNames) {}

    // With `all` every channel is written (a restarted engine holds its orchestra's initial values).
    // The first push writes every channel.
    void push(const Parameters& parameters, ControlChannelSetter& engine, bool all) noexcept;

    // Pushes so far, each of which read every track parameter: a count for tests.
    int64_t pushes = 0;

private:
    const TrackChannelNames& names;
    TrackChannelValues read {};
    TrackChannelValues lastSent {};
    bool sentOnce = false;
};
} // namespace quillon
