/*
 * Judges tracks by the steps of their hits and offers small list helpers. Event lists are reduced
 * to plain steps first, so the same rules serve finished tracks and steps that are only being
 * tried out. Runs are found by comparing neighbours in the list, so the steps must be in ascending
 * order.
 */
#include "generator/TrackRules.h"

#include <algorithm>

#include "model/GeneratorVocabulary.h"

namespace quillon
{
namespace
{
constexpr int longestKickRun = 4;

bool hasMisplacedOpenHat(const std::vector<int>& steps) noexcept
{
    // Step 4 fails as a quarter step and 2, 3 fail as neighbours, while 2, 6 passes.
    for (size_t i = 0; i < steps.size(); ++i)
        if (isQuarterStep(steps[i]) || (i > 0 && steps[i] == steps[i - 1] + 1))
            return true;

    return false;
}
} // namespace

bool hasKickRunOfFive(const std::vector<int>& steps) noexcept
{
    int run = 0;

    for (size_t i = 0; i < steps.size(); ++i)
    {
        // Steps 4 to 8 bring the run to 5 and fail. A repeated step restarts the count at 1, as a
        // gap does.
        run = (i > 0 && steps[i] == steps[i - 1] + 1) ? run + 1 : 1;

        if (run > longestKickRun)
            return true;
    }
    return false;
}

bool areStepsAcceptable(int track, const std::vector<int>& steps) noexcept
{
    if (track == kickTrack)
        return ! hasKickRunOfFive(steps);

    if (track == openHatTrack)
        return ! hasMisplacedOpenHat(steps);

    return true;
}

bool isTrackAcceptable(int track, const BeatEventList& events) { return areStepsAcceptable(track, stepsOf(events)); }

bool canAddLastStepHit(const BeatTracks& tracks, int track)
{
    jassert(track >= 0 && track < kNumTracks);
    constexpr int lastStep = kNumSteps - 1;
    const auto& events = tracks[(size_t) track];

    // An empty track is refused, so this never starts a track that had no hits.
    if (events.empty() || hasHitOn(events, lastStep))
        return false;

    if (track == hatTrack && hasHitOn(tracks[openHatTrack], lastStep))
        return false;

    // Nothing lies after the last step, so appending it keeps a sorted list sorted for the run
    // check.
    auto steps = stepsOf(events);
    steps.push_back(lastStep);
    return areStepsAcceptable(track, steps);
}

std::vector<int> stepsOf(const BeatEventList& events)
{
    std::vector<int> steps;
    steps.reserve(events.size());
    for (const auto& e : events)
        steps.push_back(e.step);
    return steps;
}

bool hasHitOn(const BeatEventList& events, int step) noexcept
{
    return std::any_of(events.begin(), events.end(), [step](const BeatEventV3& e) { return e.step == step; });
}

int highestVelocity(const BeatEventList& events) noexcept
{
    int highest = 0;
    for (const auto& e : events)
        highest = std::max(highest, (int) e.velocity);
    return highest;
}

void sortByStep(BeatEventList& events)
{
    // The stable sort keeps hits on the same step in the order they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const BeatEventV3& a, const BeatEventV3& b) { return a.step < b.step; });
}

BeatEventV3 plainHit(int step, int velocity) noexcept { return { step, 0, velocity, false, 2 }; }
} // namespace quillon
