/*
 * Copies step, offset and velocity of each event into the legacy lists; ratchets have no place
 * there and are dropped.
 */
#include "generator/GenerationResult.h"

namespace quillon
{
LegacyBeatTracks makeLegacyBeatTracks(const BeatTracks& tracks)
{
    LegacyBeatTracks legacy;
    for (size_t t = 0; t < tracks.size(); ++t)
    {
        auto& list = legacy[t];
        list.reserve(tracks[t].size());
        for (const auto& e : tracks[t])
            list.push_back({ (int) e.step, (int) e.offset, (int) e.velocity });
    }
    return legacy;
}
} // namespace quillon
