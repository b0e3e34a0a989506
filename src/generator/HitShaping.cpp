/*
 * Reworks hit velocities in place, one run of consecutive steps at a time. A single walk finds the
 * runs and hands each to a shaping lambda as an index range, so the lambda can write back into the
 * list. Runs are found by comparing neighbours, so the list must be sorted by step.
 */
#include "generator/HitShaping.h"

#include <algorithm>
#include <cmath>

#include "generator/TrackRules.h"

namespace quillon
{
namespace
{
// Calls shape(first, last) for each maximal run [first, last) of hits on consecutive steps.
template <typename Shape>
void forEachRun(BeatEventList& events, Shape&& shape)
{
    size_t first = 0;
    while (first < events.size())
    {
        auto last = first + 1;
        while (last < events.size() && events[last].step == events[last - 1].step + 1)
            ++last;

        shape(first, last);
        first = last;
    }
}
} // namespace

void shapeRunVelocities(BeatEventList& events)
{
    forEachRun(events, [&events](size_t first, size_t last) {
        if (last - first < 2)
            return;

        int peak = 0;
        for (auto i = first; i < last; ++i)
            if (! events[i].ratchet)
                peak = std::max(peak, (int) events[i].velocity);

        if (peak <= 0)
            return;

        // A peak of 100 gives 66 on odd steps; the minimum of 1 keeps a very soft run from
        // reaching zero.
        const auto offbeat = std::max(1, (int) std::lround(peak * 0.66));

        for (auto i = first; i < last; ++i)
            if (! events[i].ratchet)
                events[i].velocity = events[i].step % 2 == 0 ? peak : offbeat;
    });
}

void shapeSnareRolls(BeatEventList& events)
{
    const auto squeezed = [&events](const BeatEventV3& e) {
        return e.step % 8 == 5 && hasHitOn(events, e.step - 1) && hasHitOn(events, e.step + 1);
    };

    // Built aside because squeezed still reads the unchanged list. Dropping goes first: hits on 2
    // to 6 become 2 to 4 and 6, so a run now ends on 4 and can swell.
    BeatEventList kept;
    kept.reserve(events.size());
    for (const auto& e : events)
        if (! squeezed(e))
            kept.push_back(e);
    events = std::move(kept);

    constexpr double rise = 0.33333333333333337;
    constexpr double floor = 0.6666666666666666;

    forEachRun(events, [&events](size_t first, size_t last) {
        const auto n = last - first - 1;
        if (n < 1 || events[last - 1].step % 8 != 4)
            return;

        // With hits on 1 to 4 and a last velocity of 90, n is 3 and the lead-in gets 60, 70 and
        // 80.
        const double target = events[last - 1].velocity;
        for (size_t k = 0; k < n; ++k)
            events[first + k].velocity =
                std::max(1, (int) std::lround(((double) k * rise / (double) n + floor) * target));
    });
}
} // namespace quillon
