/*
 * Scales, mirrors or rotates events within the span from the first to the last selected step. The
 * selection must be ascending, because its front and back serve as the ends of that span. Each
 * edit sorts the events again after moving them.
 */
#include "patterns/StepEdits.h"

#include <algorithm>

#include "patterns/StepEditSupport.h"

namespace quillon::stepedit
{
using namespace support;

EventEdit timeScale(bool compress)
{
    return [compress](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        if (selectedSteps.empty())
            return;

        const int first = selectedSteps.front();
        // Half the span, rounded up. For steps 0..15 this is 8: compressing moves step 6 to 3 and
        // repeats it at 11. Expanding moves step 6 to 12, while step 9 would reach 18 and is
        // dropped.
        const int repeatEvery = (selectedSteps.back() - first + 2) / 2;
        // The first event to claim a target keeps it, so this order decides that step 6 beats step
        // 7 for target 3.
        sortBySteps(events);

        std::vector<BeatEventV3> scaled;
        std::vector<int> taken;
        for (const auto& event : events)
        {
            if (! isSelected(selectedSteps, event.step))
            {
                scaled.push_back(event);
                continue;
            }

            // Where several events meet one target, the earliest wins.
            int target = compress ? first + (event.step - first) / 2 : first + 2 * (event.step - first);
            while (isSelected(selectedSteps, target))
            {
                if (std::find(taken.begin(), taken.end(), target) == taken.end())
                {
                    taken.push_back(target);
                    auto moved = event;
                    moved.step = target;
                    scaled.push_back(moved);
                }
                if (! compress)
                    break;
                target += repeatEvery;
            }
        }

        events = std::move(scaled);
        sortBySteps(events);
    };
}

EventEdit reverse()
{
    return [](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        if (selectedSteps.empty())
            return;

        // For steps 4..11 the sum is 15, so 4 and 11 swap places.
        const int mirror = selectedSteps.front() + selectedSteps.back();
        forEachSelected(events, selectedSteps, [mirror](BeatEventV3& e) { e.step = mirror - e.step; });
        sortBySteps(events);
    };
}

EventEdit shift(int n)
{
    return [n](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        if (selectedSteps.empty())
            return;

        const int first = selectedSteps.front();
        const long long d = selectedSteps.back() - first + 1;
        forEachSelected(events, selectedSteps, [&](BeatEventV3& e) {
            // The remainder can be negative, so d is added before the second one. Shifting steps
            // 4..7 by -1 turns 4 into -1, then 3, which is step 7. The wide type keeps a large n
            // from overflowing.
            const long long rotated = ((e.step - first + (long long) n) % d + d) % d;
            e.step = first + (int) rotated;
        });
        sortBySteps(events);
    };
}
} // namespace quillon::stepedit
