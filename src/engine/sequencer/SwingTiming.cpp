#include "engine/sequencer/SwingTiming.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillon::engine
{
namespace
{
int64_t roundTicks(double value) noexcept { return (int64_t) std::llround(value); }

double swingDelayOf(double playedAmount) noexcept { return kHitUnitsPerStep * (playedAmount * 0.5); }

HitTime timeOf(const HitPlace& p, double delay, bool swingOn) noexcept
{
    return timeHit(p.step, p.offset, p.repeat, p.repeats, delay, swingOn && p.swings);
}
} // namespace

double playedSwing(double amount) noexcept { return amount > 0.0 ? std::min(amount, 1.0) : 0.0; }

HitTime timeHit(int step, int offset, int repeat, int repeats, double swingDelay, bool swingOn) noexcept
{
    const double base = (double) (kHitUnitsPerStep * step);
    const double onset = swingOn ? (step % 2 != 0 ? base + swingDelay : base) : base + offset;
    const int n = std::max(1, repeats);
    // With swing the hits share what is left of the step; without, the step is split evenly.
    const double spacing = swingOn ? (base + kHitUnitsPerStep - onset) / n : (double) (kHitUnitsPerStep / n);
    return { onset + repeat * spacing, spacing };
}

bool isTimedFor(const EventList& list, double playedAmount) noexcept
{
    return list.empty() || ! list.front().place.placed || list.front().place.swingTimedFor == playedAmount;
}

void timeNotes(EventList& list, double amount) noexcept
{
    if (list.empty() || ! list.front().place.placed)
        return;

    const double played = playedSwing(amount);
    const bool swingOn = played > 0.0;
    const double delay = swingOn ? swingDelayOf(played) : 0.0;
    auto startOf = [&](const NoteEvent& e) noexcept { return timeOf(e.place, delay, swingOn).start; };

    // By start, then as built: the order a stable sort of the list as built gives. Insertion, as
    // the list is mostly in order already and nothing may be allocated.
    for (std::size_t i = 1; i < list.size(); ++i)
    {
        const NoteEvent moving = list[i];
        const double start = startOf(moving);
        std::size_t j = i;
        for (; j > 0; --j)
        {
            const auto& before = list[j - 1];
            const double beforeStart = startOf(before);
            if (beforeStart < start || (beforeStart == start && before.place.order < moving.place.order))
                break;
            list[j] = before;
        }
        list[j] = moving;
    }

    const auto& first = list.front().place;
    const double ticksPerStep = first.ticksPerStep;
    const double ticksPerUnit = ticksPerStep / kHitUnitsPerStep;
    // A MIDI note ends a 96th of a step before the next hit, never before its own start.
    const int64_t noteOffLead = roundTicks(ticksPerUnit / 4.0);
    const double windowEnd = (double) kHitUnitsPerStep * first.windowSteps;

    for (std::size_t i = 0; i < list.size(); ++i)
    {
        auto& e = list[i];
        const auto time = timeOf(e.place, delay, swingOn);
        const double nextStart = i + 1 < list.size() ? startOf(list[i + 1]) : windowEnd;
        const double length = std::max(0.0, std::min(time.spacing, nextStart - time.start));
        e.startTick = roundTicks(time.start * ticksPerUnit);
        e.noteOffTick = std::max(e.startTick + 1, roundTicks(nextStart * ticksPerUnit) - noteOffLead);
        e.endTick = e.startTick + (e.place.repeat == 0 ? roundTicks(ticksPerStep) : roundTicks(length * ticksPerUnit));
        e.place.swingTimedFor = played;
    }
}
} // namespace quillon::engine
