/*
 * Builds the velocity edits: each function prepares its numbers once and returns a closure that
 * later rewrites the events on the selected steps. The closures capture by value, so they can
 * outlive the call that built them. The two random edits make their engine inside the closure from
 * the seed and the track, so no generator state carries over from one run or track to the next.
 */
#include "patterns/StepEdits.h"

#include <algorithm>

#include "patterns/StepEditSupport.h"

namespace quillon::stepedit
{
using namespace support;

EventEdit setVelocity(int velocity)
{
    const int clamped = clampVelocity(velocity);
    return [clamped](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        forEachSelected(events, selectedSteps, [clamped](BeatEventV3& e) { e.velocity = clamped; });
    };
}

EventEdit changeVelocityBy(int delta)
{
    return [delta](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        forEachSelected(events, selectedSteps,
                        [delta](BeatEventV3& e) { e.velocity = clampVelocity(e.velocity + delta); });
    };
}

EventEdit randomizeVelocity(int a, int b, unsigned seed)
{
    // The distribution needs its lower bound first, so a and b may come in either order: (90, 40)
    // draws from 40 to 90, both included.
    const int lowest = std::min(a, b);
    const int highest = std::max(a, b);
    return [lowest, highest, seed](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int track) {
        auto engine = makeTrackEngine(seed, track);
        std::uniform_int_distribution<int> draw(lowest, highest);
        forEachSelected(events, selectedSteps, [&](BeatEventV3& e) { e.velocity = clampVelocity(draw(engine)); });
    };
}

EventEdit humanizeVelocity(int amount, unsigned seed)
{
    // A negative amount becomes 0, since it would turn the bounds -widest..widest round and break
    // the distribution's precondition.
    const int widest = std::max(amount, 0);
    return [widest, seed](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int track) {
        auto engine = makeTrackEngine(seed, track);
        std::uniform_int_distribution<int> draw(-widest, widest);
        forEachSelected(events, selectedSteps,
                        [&](BeatEventV3& e) { e.velocity = clampVelocity(e.velocity + draw(engine)); });
    };
}

EventEdit accent(int amount, AccentGrouping grouping)
{
    return [amount, grouping](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        forEachSelected(events, selectedSteps, [&](BeatEventV3& e) {
            // The second remainder keeps position in 0..3 for negative steps: -1 % 4 is -1, and
            // (-1 + 4) % 4 gives 3.
            const int position = ((e.step % 4) + 4) % 4;
            // Bit n of grouping stands for position n: a value of 5 raises steps 0 and 2 of each
            // four and lowers 1 and 3.
            const bool accented = ((grouping >> position) & 1) != 0;
            e.velocity = clampVelocity(e.velocity + (accented ? amount : -amount));
        });
    };
}

EventEdit fade(bool in)
{
    return [in](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        if (selectedSteps.empty())
            return;

        // Front and back serve as the lowest and highest step, so the list must be ascending.
        const int first = selectedSteps.front();
        const int span = selectedSteps.back() - first;
        // One selected step gives a span of 0; dividing by 1.0 instead leaves t at 0.
        const double d = span < 2 ? 1.0 : (double) span;
        forEachSelected(events, selectedSteps, [&](BeatEventV3& e) {
            const double t = (e.step - first) / d;
            // For a fade in over steps 4..12, step 8 has t = 0.5 and factor 0.6, so velocity 100
            // becomes 60.
            const double factor = in ? 0.2 + 0.8 * t : 0.2 + 0.8 * (1.0 - t);
            e.velocity = roundVelocity(e.velocity * factor);
        });
    };
}
} // namespace quillon::stepedit
