/*
 * Removes, adds and pastes events on the selected steps. The two fills leave occupied steps as
 * they are, whereas paste first empties the selection and then writes its copies. Edits that add
 * events sort the list afterwards, since new events are appended at the end.
 */
#include "patterns/StepEdits.h"

#include "patterns/StepEditSupport.h"

namespace quillon::stepedit
{
using namespace support;

EventEdit clear()
{
    return [](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        removeSelected(events, selectedSteps);
    };
}

EventEdit fill(int every, int velocity)
{
    return [every, velocity](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        if (every <= 0 || selectedSteps.empty())
            return;

        const int first = selectedSteps.front();
        // The spacing counts from the first selected step: with every 4 and a selection from 5,
        // the hits fall on 5, 9 and 13.
        for (const int step : selectedSteps)
            if ((step - first) % every == 0 && ! hasEventAt(events, step))
                events.push_back(makeEvent(step, clampVelocity(velocity)));

        sortBySteps(events);
    };
}

EventEdit offBeats(int velocity)
{
    return [velocity](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int) {
        // Off-beats follow the absolute grid (2, 6, 10), wherever the selection starts.
        for (const int step : selectedSteps)
            if (step % 4 == 2 && ! hasEventAt(events, step))
                events.push_back(makeEvent(step, clampVelocity(velocity)));

        sortBySteps(events);
    };
}

EventEdit paste(const Clipboard& clipboard)
{
    return [clipboard](std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, int track) {
        const auto entry = clipboard.find(track);
        // A track without an entry keeps its events; an entry with an empty list goes on to clear
        // the selected steps.
        if (entry == clipboard.end() || selectedSteps.empty())
            return;

        removeSelected(events, selectedSteps);

        // Copies that land beyond the selection are dropped, so a long clipboard never spills over.
        const int first = selectedSteps.front();
        for (auto copy : entry->second)
        {
            copy.step += first;
            if (isSelected(selectedSteps, copy.step))
                events.push_back(copy);
        }

        sortBySteps(events);
    };
}
} // namespace quillon::stepedit
