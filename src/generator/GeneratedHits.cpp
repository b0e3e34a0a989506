/*
 * Adds hits to an event list with velocities derived from the hits around them. addRoll passes its
 * four steps to addInterpolatedHits and then marks them as ratcheted; addInterpolatedHits reads
 * from a copy of the list while it appends, and sorts at the end.
 */
#include "generator/GeneratedHits.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "generator/TrackRules.h"

namespace quillon
{
namespace
{
constexpr double downbeatVelocity = 90.0;
constexpr double offbeatVelocity = 59.4;
constexpr double offbeatRatio = 0.66;
constexpr int rollLength = 4;

double loneHitVelocity(int step) noexcept { return step % 2 == 0 ? downbeatVelocity : offbeatVelocity; }

std::optional<int> velocityOn(const BeatEventList& events, int step)
{
    for (const auto& e : events)
        if (e.step == step)
            return (int) e.velocity;
    return std::nullopt;
}

int interpolatedVelocity(const BeatEventList& snapshot, int step, int loudest)
{
    // Even steps count as strong and odd ones as weak. A direct neighbour has the other parity, so
    // its velocity is scaled: 90 on step 0 gives 59 on step 1. A neighbour two steps away has the
    // same parity and counts unscaled.
    const bool odd = step % 2 != 0;
    double sum = 0.0;
    int found = 0;

    // The neighbour one step away on each side, else the one two steps away.
    for (const int direction : { -1, 1 })
    {
        if (const auto near = velocityOn(snapshot, step + direction))
        {
            sum += odd ? *near * offbeatRatio : *near / offbeatRatio;
            ++found;
        }
        else if (const auto far = velocityOn(snapshot, step + 2 * direction))
        {
            sum += *far;
            ++found;
        }
    }

    if (found == 0)
        return std::max(1, std::min((int) std::lround(loneHitVelocity(step)), std::max(90, loudest)));

    return std::max(1, std::min((int) std::lround(sum / found), loudest));
}
} // namespace

void addInterpolatedHits(BeatEventList& events, const std::vector<int>& steps)
{
    // New hits must not serve as neighbours for later ones, or the velocities would depend on the
    // order of steps.
    const auto snapshot = events;

    if (snapshot.empty())
    {
        for (const auto s : steps)
            events.push_back(plainHit(s, std::clamp((int) std::lround(loneHitVelocity(s)), 1, 127)));
    }
    else
    {
        const auto loudest = std::max(1, highestVelocity(snapshot));

        for (const auto s : steps)
            if (! hasHitOn(snapshot, s))
                events.push_back(plainHit(s, interpolatedVelocity(snapshot, s, loudest)));
    }

    sortByStep(events);
}

void addRoll(BeatEventList& events, int firstStep, int ratchetCount)
{
    std::vector<int> steps;
    for (int s = firstStep; s < firstStep + rollLength; ++s)
        steps.push_back(s);

    addInterpolatedHits(events, steps);

    // Hits that were already in the range keep their velocity but are ratcheted too.
    for (auto& e : events)
        if (e.step >= firstStep && e.step < firstStep + rollLength)
        {
            e.ratchet = true;
            e.ratchetCount = ratchetCount;
        }
}
} // namespace quillon
