#pragma once

#include <juce_core/juce_core.h>

#include "engine/samples/TrackRegion.h"

namespace quillon
{
// The score string that plays a track's current sample once (it cuts what the track is still
// playing as it starts), and how long it sounds.
struct AuditionEvent
{
    juce::String note; // the track instrument with all 25 fields, no locks
    double seconds = 0.0;
};

// For the table of `track`'s `layer` holding `frames` frames (0 = empty), played over `region`.
AuditionEvent makeAuditionEvent(int track, int layer, int frames, const TrackRegion& region);
} // namespace quillon
