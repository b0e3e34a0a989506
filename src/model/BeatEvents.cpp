/*
 * Queries and empties a step selection; lookups are binary searches, so each track's list must
 * stay ascending.
 */
#include "model/BeatEvents.h"

#include <algorithm>

namespace quillon
{
bool StepSelection::contains(int track, int step) const
{
    // A track outside 0..11 holds nothing, rather than indexing past the array.
    if (track < 0 || track >= kNumTracks)
        return false;
    const auto& steps = tracks[(std::size_t) track];
    return std::binary_search(steps.begin(), steps.end(), step);
}

bool StepSelection::isEmpty() const noexcept
{
    return std::all_of(tracks.begin(), tracks.end(), [](const auto& steps) { return steps.empty(); });
}

void StepSelection::clear() noexcept
{
    for (auto& steps : tracks)
        steps.clear();
}
} // namespace quillon
