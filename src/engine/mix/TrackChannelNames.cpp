/*
 * Fills the table of channel names, indexed by track from 0 while the names' suffix counts from 1.
 */
#include "engine/mix/TrackChannelNames.h"

namespace quillon
{
TrackChannelNames makeTrackChannelNames()
{
    TrackChannelNames names;
    for (size_t t = 0; t < names.size(); ++t)
        for (size_t c = 0; c < kTrackChannelBaseNames.size(); ++c)
            names[t][c] = kTrackChannelBaseNames[c] + std::to_string(t + 1);
    return names;
}
} // namespace quillon
