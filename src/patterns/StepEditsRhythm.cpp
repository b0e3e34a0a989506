#include "patterns/StepEdits.h"

#include <algorithm>

#include "patterns/StepEditSupport.h"

namespace quillon::stepedit
{
using namespace support;

std::vector<int> euclideanPattern(int pulses, int length)
{
    if (length <= 0)
        return {};

    const int k = std::clamp(pulses, 0, length);
    using Sequence = std::vector<int>;
    std::vector<Sequence> a((size_t) k, Sequence { 1 });
    std::vector<Sequence> b((size_t) (length - k), Sequence { 0 });

    // Deal the shorter list's sequences onto the longer one until one remainder is left.
    while (b.size() >= 2 && ! a.empty())
    {
        const size_t m = std::min(a.size(), b.size());
        std::vector<Sequence> remainder = b.size() < a.size()
                                              ? std::vector<Sequence>(a.begin() + (std::ptrdiff_t) m, a.end())
                                              : std::vector<Sequence>(b.begin() + (std::ptrdiff_t) m, b.end());
        for (size_t i = 0; i < m; ++i)
            a[i].insert(a[i].end(), b[i].begin(), b[i].end());
        a.resize(m);
        b = std::move(remainder);
    }

    std::vector<int> pattern;
    pattern.reserve((size_t) length);
    for (const auto* list : { &a, &b })
        for (const auto& sequence : *list)
            pattern.insert(pattern.end(), sequence.begin(), sequence.end());
    return pattern;
}

EventEdit euclideanFill(int pulses, int length)
{
    return [pulses, length](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        if (length <= 0)
            return;

        const auto pattern = euclideanPattern(pulses, length);
        const int velocity = clampVelocity(referenceVelocity(events, selectedSteps));
        removeSelected(events, selectedSteps);

        // The rhythm restarts on every bar's first step.
        for (const int step : selectedSteps)
            if (pattern[(size_t) ((step % 16) % length)] == 1)
                events.push_back(makeEvent(step, velocity));

        sortBySteps(events);
    };
}

namespace
{
// Replaces the selected steps with beat-position hits: place(step, position in beat, on-beat and
// off-beat velocity) adds what the step gets. Velocities follow the loudest hit replaced.
template <typename Place>
void replaceByBeatPosition(std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, Place&& place)
{
    const int onBeat = clampVelocity(referenceVelocity(events, selectedSteps));
    const int offBeat = roundVelocity(onBeat * 0.8);
    removeSelected(events, selectedSteps);

    for (const int step : selectedSteps)
        place(step, step % 4, onBeat, offBeat);

    sortBySteps(events);
}
} // namespace

EventEdit fiveEighthsSwing()
{
    return [](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        replaceByBeatPosition(events, selectedSteps, [&events](int step, int position, int onBeat, int offBeat) {
            if (position == 0)
                events.push_back(makeEvent(step, onBeat, 0));
            else if (position == 2)
                events.push_back(makeEvent(step, offBeat, 10));
        });
    };
}

// Three notes per beat: the step's place in the beat pushes it by thirds of a beat.
EventEdit eighthTriplets()
{
    return [](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        replaceByBeatPosition(events, selectedSteps, [&events](int step, int position, int onBeat, int offBeat) {
            if (position != 3)
                events.push_back(makeEvent(step, position == 0 ? onBeat : offBeat, position * 8));
        });
    };
}
} // namespace quillon::stepedit
