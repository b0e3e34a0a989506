/*
 * Writes the closed and open hats of a pattern by one of three routes: a whole Techno row, a
 * straight accented line, or hits filled in between those already there. The first two replace
 * what the track held and report it through pass.hatPatternSet; the third only adds. Ratcheted
 * rolls may follow on top of whichever route ran. The hat list leaves each route in step order.
 */
#include "generator/HatStages.h"

#include <algorithm>
#include <cmath>

#include "generator/GeneratedHits.h"
#include "patterns/RandomDraws.h"
#include "generator/TrackRules.h"

namespace quillon
{
namespace
{
constexpr int loudHat = 100;
constexpr int softHat = 66;
constexpr int tensionHigh = 2;

// Ratchets every hat on firstStep..endStep - 1 twice.
void ratchetHats(BeatEventList& hat, int firstStep, int endStep)
{
    for (auto& e : hat)
        if (e.step >= firstStep && e.step < endStep)
        {
            e.ratchet = true;
            e.ratchetCount = 2;
        }
}

void writeTechnoRow(BeatTracks& out, const TechnoHatRow& row, const GenerationSettings& settings, std::mt19937& rng)
{
    auto& hat = out[hatTrack];
    auto& openHat = out[openHatTrack];
    hat.clear();
    openHat.clear();

    const auto soft = (int) std::lround((double) softHat);
    // The row covers one bar and is repeated by the modulo. Each step feeds at most one of the two
    // lists, so a closed and an open hat never share a step here.
    for (int s = 0; s < kNumSteps; ++s)
        switch (row.steps[s % kStepsPerBar])
        {
            case 'X': hat.push_back(plainHit(s, loudHat)); break;
            case 'x': hat.push_back(plainHit(s, soft)); break;
            case 'O': openHat.push_back(plainHit(s, loudHat)); break;
            default: break;
        }

    if (settings.tensionOrdinal > 0)
        addTechnoBarFill(openHat, hat, soft, 7);

    // The chance is drawn only at high tension; lower levels use no random number here.
    if (settings.tensionOrdinal == tensionHigh && drawChance(rng, 0.5))
        addTechnoBarFill(openHat, hat, soft, 3);
}

void writeAccentedHats(BeatEventList& hat, const GenerationSettings& settings, int interval, std::mt19937& rng)
{
    hat.clear();
    // The accent alternates by hit, not by step: with an interval of 2, steps 0 and 4 are loud
    // while 2 and 6 are soft.
    for (int s = 0; s < kNumSteps; s += interval)
        hat.push_back(plainHit(s, (s / interval) % 2 != 0 ? softHat : loudHat));

    if (settings.hatBarEndRatchetChance <= 0.0)
        return;

    // Each bar draws for itself. The range covers the last two steps of the bar, and only hats
    // that exist there are ratcheted, so an interval of 2 ratchets just step 14.
    for (int bar = 0; bar < kNumBars; ++bar)
        if (drawChance(rng, settings.hatBarEndRatchetChance))
            ratchetHats(hat, kStepsPerBar * bar + 14, kStepsPerBar * (bar + 1));
}

int rollRatchetCount(const GenerationSettings& settings, std::mt19937& rng)
{
    if (settings.tensionOrdinal < tensionHigh)
        return 2;

    return drawChance(rng, 0.4) ? 3 : 2;
}

void addHatRolls(BeatEventList& hat, const GenerationSettings& settings, std::mt19937& rng)
{
    // The two rolls are independent draws, and a ratchet count is drawn only for a roll that
    // happens, and then only at high tension.
    if (drawChance(rng, settings.hatEndRollChance))
        addRoll(hat, 124, rollRatchetCount(settings, rng));

    if (drawChance(rng, settings.hatMidRollChance))
        addRoll(hat, 60, rollRatchetCount(settings, rng));
}
} // namespace

// Fills the last four steps of a bar without touching open hats: a step with an open hat gets no
// closed one. Steps 12 and 13 only gain missing hits, while 14 and 15 are ratcheted as well.
void addTechnoBarFill(const BeatEventList& openHat, BeatEventList& hat, int softVelocity, int bar)
{
    const auto a = kStepsPerBar * bar;

    if (! hasHitOn(openHat, a + 12) && ! hasHitOn(hat, a + 12))
        hat.push_back(plainHit(a + 12, loudHat));

    if (! hasHitOn(openHat, a + 13) && ! hasHitOn(hat, a + 13))
        hat.push_back(plainHit(a + 13, softVelocity));

    const std::array<std::pair<int, int>, 2> ratchets { { { a + 14, loudHat }, { a + 15, softVelocity } } };
    for (const auto& [step, velocity] : ratchets)
    {
        if (hasHitOn(openHat, step))
            continue;

        if (! hasHitOn(hat, step))
            hat.push_back(plainHit(step, velocity));

        // This also reaches a hat that was already on the step, which keeps its own velocity.
        ratchetHats(hat, step, step + 1);
    }

    // Fill hits were appended at the end, so for bar 3 they would otherwise stand behind the hats
    // of later bars.
    sortByStep(hat);
}

void applyHatStage(BeatTracks& out, const GenerationSettings& settings, PatternPass& pass, std::mt19937& rng)
{
    const auto interval = pass.hatInterval;
    const bool hatsSelected = settings.trackSelected[hatTrack] || settings.trackSelected[openHatTrack];

    // A Techno row takes precedence over an interval, but as it rewrites both hat tracks it needs
    // one of them to be selected.
    if (settings.technoHatRow >= 0 && hatsSelected)
    {
        // An index beyond the table falls back to its last row.
        const auto row = (size_t) std::min(settings.technoHatRow, (int) kTechnoHatRows.size() - 1);
        writeTechnoRow(out, kTechnoHatRows[row], settings, rng);
        pass.hatPatternSet = true;
    }
    else if (interval > 0 && settings.accentedHats)
    {
        writeAccentedHats(out[hatTrack], settings, interval, rng);
        pass.hatPatternSet = true;
    }
    else if (interval > 0)
    {
        // Here existing hats keep their velocities and guide those of the new ones, so
        // hatPatternSet is left as it was.
        std::vector<int> steps;
        for (int s = 0; s < kNumSteps; s += interval)
            steps.push_back(s);
        addInterpolatedHits(out[hatTrack], steps);
    }

    // Rolls come after the routes above, because those that clear the track would wipe them out.
    if (pass.picks[hatsGroup] >= 0 && settings.hatEndRollChance > 0.0)
        addHatRolls(out[hatTrack], settings, rng);
}
} // namespace quillon
