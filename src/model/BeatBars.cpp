/*
 * Sorts the events of one beat slot into bars and track rows, either as copies of the events or as
 * a grid of on/off steps. A beat without a slot gives the same layout with nothing in it.
 */
#include "model/BeatBars.h"

#include <algorithm>

namespace quillon
{
namespace
{
const BeatSlotData* slotOf(const std::vector<std::unique_ptr<BeatSlotData>>& beatSlots, int beat)
{
    if (beat < 0 || beat >= (int) beatSlots.size())
        return nullptr;
    return beatSlots[(size_t) beat].get();
}
} // namespace

BeatBars splitBeatIntoBars(const std::vector<std::unique_ptr<BeatSlotData>>& beatSlots, int beat, int barCount,
                           bool ascending)
{
    barCount = std::clamp(barCount, 1, kNumSteps);
    // The division drops any remainder: if there are 64 steps, 3 bars take 21 each and step 63
    // would land in bar 3, which the test below leaves out.
    const int stepsPerBar = kNumSteps / barCount;
    BeatBars bars((size_t) barCount, std::vector<std::vector<BeatEventV3>>((size_t) kNumTracks));

    const auto* slot = slotOf(beatSlots, beat);
    if (slot == nullptr)
        return bars;

    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto k = (size_t) (ascending ? t : kNumTracks - 1 - t);
        for (const auto& event : slot->tracks[(size_t) t])
        {
            // The sign is tested first because integer division rounds towards zero, so a step of
            // -1 could land in bar 0.
            const int bar = event.step >= 0 ? event.step / stepsPerBar : -1;
            if (bar >= 0 && bar < barCount)
                bars[(size_t) bar][k].push_back(event);
        }
    }
    return bars;
}

std::vector<BarGrid> makeBarGrids(const std::vector<std::unique_ptr<BeatSlotData>>& beatSlots, int beat)
{
    std::vector<BarGrid> grids((size_t) kNumBars,
                               BarGrid((size_t) kNumTracks, std::vector<bool>((size_t) kStepsPerBar)));
    const auto* slot = slotOf(beatSlots, beat);
    if (slot == nullptr)
        return grids;

    // Rows run from the last track to the first, as splitBeatIntoBars gives them when `ascending`
    // is false.
    for (int t = 0; t < kNumTracks; ++t)
        for (const auto& event : slot->tracks[(size_t) t])
            if (event.step >= 0 && event.step < kNumSteps)
                grids[(size_t) (event.step / kStepsPerBar)][(size_t) (kNumTracks - 1 - t)]
                     [(size_t) (event.step % kStepsPerBar)] = true;
    return grids;
}
} // namespace quillon
