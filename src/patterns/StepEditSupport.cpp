/*
 * Helpers with which the step edits test the selection, replace and sort events, and derive
 * velocities and random engines. Selected steps must be in ascending order, because isSelected
 * uses a binary search; in an unsorted list it could miss steps.
 */
#include "patterns/StepEditSupport.h"

#include <algorithm>
#include <cmath>

namespace quillon::stepedit::support
{
bool isSelected(const std::vector<int>& selectedSteps, int step)
{
    return std::binary_search(selectedSteps.begin(), selectedSteps.end(), step);
}

void removeSelected(std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps)
{
    events.erase(std::remove_if(events.begin(), events.end(),
                                [&](const BeatEventV3& e) { return isSelected(selectedSteps, e.step); }),
                 events.end());
}

bool hasEventAt(const std::vector<BeatEventV3>& events, int step)
{
    return std::any_of(events.begin(), events.end(), [step](const BeatEventV3& e) { return e.step == step; });
}

void sortBySteps(std::vector<BeatEventV3>& events)
{
    // The stable sort keeps events that share a step in their list order.
    std::stable_sort(events.begin(), events.end(),
                     [](const BeatEventV3& a, const BeatEventV3& b) { return a.step < b.step; });
}

int clampVelocity(int velocity) { return std::clamp(velocity, 1, 127); }

// Rounding comes before the limit, so 0.4 rounds to 0 and ends as 1.
int roundVelocity(double velocity) { return clampVelocity((int) std::lround(velocity)); }

BeatEventV3 makeEvent(int step, int velocity, int offset)
{
    BeatEventV3 event;
    event.step = step;
    event.offset = offset;
    event.velocity = velocity;
    event.ratchet = false;
    event.ratchetCount = 2;
    return event;
}

int referenceVelocity(const std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps)
{
    // Starting at -1 lets a stored velocity of 0 still count as found.
    int loudest = -1;
    for (const auto& e : events)
        if (isSelected(selectedSteps, e.step))
            loudest = std::max(loudest, e.velocity);
    return loudest < 0 ? 100 : loudest;
}

// The sum is unsigned and wraps. Seed 5 on track 3 draws the same numbers as seed 8 on track 0.
std::mt19937 makeTrackEngine(unsigned seed, int track)
{
    return std::mt19937(static_cast<std::mt19937::result_type>(seed + static_cast<unsigned>(track)));
}
} // namespace quillon::stepedit::support
