/*
 * Sets and removes ratchets and timing offsets on the selected events. Turning a ratchet on resets
 * its offset to 0, and the edits that set other offsets skip ratcheted events. No event changes
 * its step, so the list needs no sorting.
 */
#include "patterns/StepEdits.h"

#include <algorithm>

#include "patterns/StepEditSupport.h"

namespace quillon::stepedit
{
using namespace support;

EventEdit ratchet(int count)
{
    // Counts below 3 become 2 and counts above 4 become 4.
    const int repeats = count < 3 ? 2 : std::min(count, 4);
    return [repeats](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        forEachSelected(events, selectedSteps, [repeats](BeatEventV3& e) {
            e.ratchet = true;
            e.ratchetCount = repeats;
            e.offset = 0;
        });
    };
}

EventEdit removeRatchets()
{
    return [](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        forEachSelected(events, selectedSteps, [](BeatEventV3& e) {
            e.ratchet = false;
            // Returns the count to 2, the value makeEvent gives a plain event.
            e.ratchetCount = 2;
        });
    };
}

// Ratchets play their repeats from the step itself, so their offset stays untouched.
EventEdit setOffset(int offset)
{
    const int clamped = std::clamp(offset, 0, 20);
    return [clamped](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        forEachSelected(events, selectedSteps, [clamped](BeatEventV3& e) {
            if (! e.ratchet)
                e.offset = clamped;
        });
    };
}

EventEdit quantize()
{
    return [](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        forEachSelected(events, selectedSteps, [](BeatEventV3& e) { e.offset = 0; });
    };
}

EventEdit humanizeOffsets(int amount, unsigned seed)
{
    const int widest = std::clamp(amount, 0, 20);
    return [widest, seed](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int track) {
        // The engine is created on each call, so applying the edit again restarts the same draws.
        // Ratcheted events use up no draw, so turning one into a plain event shifts the numbers
        // for those after it.
        auto engine = makeTrackEngine(seed, track);
        std::uniform_int_distribution<int> draw(0, widest);
        forEachSelected(events, selectedSteps, [&](BeatEventV3& e) {
            if (! e.ratchet)
                e.offset = draw(engine);
        });
    };
}
} // namespace quillon::stepedit
