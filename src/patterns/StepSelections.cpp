/*
 * Builds a selection by inserting the steps of the range into the list of each valid track,
 * keeping every list ascending and free of duplicates.
 */
#include "patterns/StepSelections.h"

#include <algorithm>

namespace quillon
{
StepSelection makeStepSelection(int first, int end, const int* tracks, int count)
{
    StepSelection out;
    if (first >= end || count <= 0 || tracks == nullptr)
        return out;

    for (int i = 0; i < count; ++i)
    {
        const auto track = tracks[i];
        if (track < 0 || track >= kNumTracks)
            continue;

        auto& steps = out[track];
        for (int step = first; step < end; ++step)
        {
            // A track listed twice must not get its steps twice.
            const auto at = std::lower_bound(steps.begin(), steps.end(), step);
            // On a track's first visit each step lands at the end; on a repeat, lower_bound finds
            // the step itself.
            if (at == steps.end() || *at != step)
                steps.insert(at, step);
        }
    }
    return out;
}
} // namespace quillon
