#pragma once

#include <cstdint>

#include "model/SampleRegion.h"

namespace quillon
{
// The engine's copy of a track's sample region, read by the sequencer as plain values.
struct TrackRegion
{
    enum Flags : int32_t
    {
        reverse = 1,
        loop = 2,
    };

    float start = 0.0f;
    float end = 1.0f;
    int32_t flags = 0;

    static TrackRegion from(const sample::Region& region) noexcept
    {
        return { region.start, region.end, (region.reverse ? reverse : 0) | (region.loop ? loop : 0) };
    }
};
} // namespace quillon
