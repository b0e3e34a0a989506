/*
 * Lays kicks on the quarter steps and adds short offbeat lead-ins, both guarding against five
 * kicks on consecutive steps. The quarter-step pass erases kicks until no such run is left, while
 * the pickup pass tries its figures on a copy and keeps the first that fits. New kicks take their
 * level from the loudest kick already there.
 */
#include "generator/KickStages.h"

#include <algorithm>

#include <juce_core/juce_core.h>

#include "patterns/RandomDraws.h"
#include "generator/TrackRules.h"
#include "model/Sizes.h"

namespace quillon
{
namespace
{
constexpr int emptyKickVelocity = 100;
constexpr int runToBreak = 5;
constexpr double pickupLevel = 0.8;

// Index of the kick to drop for the first run of five, or -1 when there is none.
int kickToDrop(const BeatEventList& kick)
{
    int run = 0;

    for (size_t i = 0; i < kick.size(); ++i)
    {
        // A gap or a second kick on the same step starts the count again at 1.
        run = (i > 0 && kick[i].step == kick[i - 1].step + 1) ? run + 1 : 1;

        // Kicks on 0 to 4 reach five at step 4, a quarter step, so the index of the kick on step 3
        // comes back.
        if (run < runToBreak)
            continue;

        // Quarter-step kicks carry the floor; the latest offbeat of the run goes.
        for (size_t back = 0; back < (size_t) run; ++back)
            if (! isQuarterStep(kick[i - back].step))
                return (int) (i - back);
    }

    return -1;
}
} // namespace

const std::vector<KickPickupFigure>& kShortKickPickups()
{
    static const std::vector<KickPickupFigure> figures { { 2 }, { 3 }, { 2, 3 } };
    return figures;
}

const std::vector<KickPickupFigure>& kLongKickPickups()
{
    static const std::vector<KickPickupFigure> figures { { 3, 6 }, { 2, 6 }, { 3, 6, 7 } };
    return figures;
}

void applyTechnoKick(BeatEventList& kick)
{
    const auto velocity = kick.empty() ? emptyKickVelocity : std::max(1, highestVelocity(kick));

    for (int step = 0; step < kNumSteps; step += 4)
        if (! hasHitOn(kick, step))
            kick.push_back(plainHit(step, velocity));

    sortByStep(kick);

    // Erasing shifts the later indices, so the search starts over after each drop. It ends because
    // every pass shortens the list.
    for (auto drop = kickToDrop(kick); drop >= 0; drop = kickToDrop(kick))
        kick.erase(kick.begin() + drop);
}

void addKickPickup(std::mt19937& rng, BeatEventList& kick, int velocity, int firstStep, int endStep,
                   const std::vector<KickPickupFigure>& figures)
{
    jassert(! figures.empty());
    // Drawn before the offbeat check, so the draw is made whether or not a pickup gets in.
    const auto first = drawIndex(rng, figures.size());

    const bool playsOffbeat = std::any_of(kick.begin(), kick.end(), [&](const BeatEventV3& e) {
        return e.step >= firstStep && e.step < endStep && ! isQuarterStep(e.step);
    });
    if (playsOffbeat)
        return;

    for (size_t n = 0; n < figures.size(); ++n)
    {
        auto trial = kick;
        // The modulo wraps the search: from a first of 2 among three figures the order is 2, 0, 1.
        for (const auto offset : figures[(first + n) % figures.size()])
            trial.push_back(plainHit(firstStep + offset, velocity));

        sortByStep(trial);

        if (! hasKickRunOfFive(stepsOf(trial)))
        {
            kick = std::move(trial);
            return;
        }
    }
}

void addHouseKickPickups(BeatEventList& kick, std::mt19937& rng)
{
    jassert(! kick.empty());
    // Truncated, not rounded: a loudest kick of 127 gives 101.
    const auto velocity = std::max(1, (int) (highestVelocity(kick) * pickupLevel));

    addKickPickup(rng, kick, velocity, 60, 64, kShortKickPickups());

    if (drawChance(rng, 0.5))
        addKickPickup(rng, kick, velocity, 120, 128, kLongKickPickups());
    else
        addKickPickup(rng, kick, velocity, 124, 128, kShortKickPickups());
}
} // namespace quillon
