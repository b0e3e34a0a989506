/*
 * Turns a one-bar template into a full kick and snare part. applyBreakbeat picks a template,
 * copies its bar into every bar, changes single bars in place and writes the events last. Until
 * then a bar is two velocity grids, so the helpers can test, move and clear steps by index. Every
 * choice draws from the same engine, so adding, removing or reordering a draw changes what a given
 * seed produces from there on.
 */
#include "generator/Breakbeat.h"

#include <algorithm>
#include <cmath>

#include "patterns/RandomDraws.h"
#include "generator/TrackRules.h"
#include "model/GeneratorVocabulary.h"

namespace quillon
{
namespace
{
constexpr int mainHit = 100;
constexpr int tensionLow = 0;
constexpr int tensionHigh = 2;
constexpr std::array<int, 4> kRollVelocities { 50, 60, 75, 90 };

int ghostVelocity() { return std::max(1, (int) std::lround(40.0)); }

// Gives 56, a little above the 40 of a normal ghost.
int lateGhostVelocity() { return (int) std::lround(40.0 * 1.4); }

// Kick and snare velocities of one bar, 0 where nothing plays.
struct BreakbeatBar
{
    std::array<int, kStepsPerBar> kick {};
    std::array<int, kStepsPerBar> snare {};

    bool isFree(int step) const { return kick[(size_t) step] == 0 && snare[(size_t) step] == 0; }

    // The last snare one step early, when that step is free.
    void moveSnareEarly(int lastSnare)
    {
        // The free-step test also makes a second call harmless: once the snare has gone from 12 to
        // 11, step 11 is taken. Without the test the empty step 12 would be copied over it and the
        // snare lost.
        if (lastSnare < 1 || ! isFree(lastSnare - 1))
            return;

        snare[(size_t) lastSnare - 1] = snare[(size_t) lastSnare];
        snare[(size_t) lastSnare] = 0;
    }

    // Rises over steps 12 to 15 and clears the kicks there. A main snare on 12 keeps its 100,
    // giving 100, 60, 75, 90; a template with its last snare on 8 gives 50, 60, 75, 90.
    void addRoll()
    {
        for (size_t k = 0; k < kRollVelocities.size(); ++k)
        {
            kick[12 + k] = 0;
            snare[12 + k] = std::max(snare[12 + k], kRollVelocities[k]);
        }
    }

    // Existing kicks win over the ghosts. A ghost of 40 already on step 15 is not below the limit
    // and stays at 40; an empty step 15 gets 56.
    void addGhostEnding()
    {
        if (kick[14] == 0)
            snare[14] = std::max(snare[14], ghostVelocity());
        if (kick[15] == 0 && snare[15] < ghostVelocity())
            snare[15] = lateGhostVelocity();
    }

    // Empties the second half of kicks but leaves its snares, so a backbeat on 12 still sounds
    // before the two closing hits.
    void addAccentEnding()
    {
        std::fill(kick.begin() + 8, kick.end(), 0);
        snare[14] = std::max(snare[14], 70);
        snare[15] = std::max(snare[15], 85);
    }
};

using BreakbeatBars = std::array<BreakbeatBar, kNumBars>;

// Classes map to fixed index ranges of the template table: 0 to 1 for class 0 and below, 2 to 4
// for class 1, 5 to 6 from class 2. Reordering the table means changing these offsets too.
int chooseTemplate(int breakbeatClass, std::mt19937& rng)
{
    int index = 0;
    if (breakbeatClass == 1)
        index = 2 + drawInt(rng, 0, 2);
    else if (breakbeatClass >= 2)
        index = 5 + drawInt(rng, 0, 1);
    else
        index = drawChance(rng, 0.25) ? 1 : 0;

    return std::clamp(index, 0, (int) kBreakbeatTemplates().size() - 1);
}

BreakbeatBar baseBar(const BreakbeatTemplate& pattern)
{
    BreakbeatBar bar;
    for (const auto s : pattern.kicks)
        bar.kick[(size_t) s] = mainHit;
    for (const auto s : pattern.snares)
        bar.snare[(size_t) s] = mainHit;
    for (const auto s : pattern.ghosts)
        bar.snare[(size_t) s] = ghostVelocity();
    return bar;
}

// Whether the beat plays ghost notes; at high tension a template without its own gets one.
bool addGhosts(BreakbeatBar& base, const BreakbeatTemplate& pattern, int tension, std::mt19937& rng)
{
    // The template's own ghosts are already in the base bar at every tension; the result only
    // decides whether shapeEndings may draw its bolder endings.
    if (! pattern.ghosts.empty())
        return tension >= tensionHigh;

    if (tension < tensionHigh)
        return false;

    std::vector<int> free;
    for (const auto s : pattern.ghostCandidates)
        if (base.isFree(s))
            free.push_back(s);

    if (! free.empty())
        base.snare[(size_t) free[drawIndex(rng, free.size())]] = ghostVelocity();

    return true;
}

BreakbeatBar variantBar(const BreakbeatBar& base, int lastSnare, std::mt19937& rng)
{
    enum Option
    {
        kickOnFourteen,
        kickOnSix,
        earlySnare
    };
    // Only changes that fit the base bar enter the draw. A template with a kick on 6 loses
    // kickOnSix, and one with a kick on 11 cannot bring its snare on 12 forward.
    std::vector<Option> options;
    if (base.isFree(14))
        options.push_back(kickOnFourteen);
    if (base.isFree(6))
        options.push_back(kickOnSix);
    if (lastSnare >= 1 && base.isFree(lastSnare - 1))
        options.push_back(earlySnare);

    auto variant = base;
    if (options.empty())
        return variant;

    switch (options[drawIndex(rng, options.size())])
    {
        case kickOnFourteen: variant.kick[14] = mainHit; break;
        case kickOnSix: variant.kick[6] = mainHit; break;
        case earlySnare: variant.moveSnareEarly(lastSnare); break;
    }
    return variant;
}

// Bars four and eight, and the displaced snare, for Mid and High tension.
void shapeEndings(BreakbeatBars& bars, bool ghosts, int lastSnare, std::mt19937& rng)
{
    auto& barFour = bars[3];
    auto& barEight = bars[7];
    bool rollOnEight = true;

    // At Mid tension ghosts is false, so the chances below are not drawn: bar four gets the ghost
    // ending and bar eight the roll.
    if (ghosts && drawChance(rng, 0.5))
        barFour.addRoll();
    else
        barFour.addGhostEnding();

    if (ghosts && drawChance(rng, 0.4))
    {
        barEight.addAccentEnding();
        rollOnEight = false;
    }

    if (rollOnEight)
        barEight.addRoll();

    // Both bars already hold the variant. If that was the early snare, the move finds its target
    // taken and changes nothing.
    if (ghosts && drawChance(rng, 0.3))
        bars[drawInt(rng, 0, 1) == 1 ? 1 : 5].moveSnareEarly(lastSnare);
}

void writeBars(BeatTracks& out, const BreakbeatBars& bars)
{
    auto& kick = out[kickTrack];
    auto& snare = out[snareTrack];
    kick.clear();
    snare.clear();

    // Walking bars and then steps keeps both event lists in ascending step order; step 4 of the
    // third bar becomes 36.
    for (int b = 0; b < kNumBars; ++b)
        for (int s = 0; s < kStepsPerBar; ++s)
        {
            const auto& bar = bars[(size_t) b];
            if (bar.kick[(size_t) s] > 0)
                kick.push_back(plainHit(kStepsPerBar * b + s, bar.kick[(size_t) s]));
            if (bar.snare[(size_t) s] > 0)
                snare.push_back(plainHit(kStepsPerBar * b + s, bar.snare[(size_t) s]));
        }
}
} // namespace

// Built on the first call and shared afterwards. The snares of a template must be present and
// ascending, because applyBreakbeat takes the last entry as the bar's last snare.
const std::array<BreakbeatTemplate, 7>& kBreakbeatTemplates()
{
    static const std::array<BreakbeatTemplate, 7> templates { {
        { { 0, 10 }, { 4, 12 }, {}, { 7, 9 } },
        { { 0 }, { 8 }, {}, { 11, 15 } },
        { { 0, 6, 10 }, { 4, 12 }, {}, { 9, 15 } },
        { { 0, 2, 10 }, { 4, 12 }, {}, { 7, 9 } },
        { { 0, 9 }, { 4, 12 }, {}, { 7, 15 } },
        { { 0, 10 }, { 4, 12 }, { 7, 9 }, {} },
        { { 0, 2, 10, 11 }, { 4, 12 }, { 7, 9, 15 }, {} },
    } };
    return templates;
}

void applyBreakbeat(BeatTracks& out, int breakbeatClass, int tensionOrdinal, std::mt19937& rng)
{
    const auto tension = std::clamp(tensionOrdinal, tensionLow, tensionHigh);
    const auto& pattern = kBreakbeatTemplates()[(size_t) chooseTemplate(breakbeatClass, rng)];
    const auto lastSnare = pattern.snares.back();

    auto base = baseBar(pattern);
    const bool ghosts = addGhosts(base, pattern, tension, rng);

    BreakbeatBars bars;
    bars.fill(base);

    if (tension == tensionLow)
    {
        if (base.isFree(14))
            bars[7].kick[14] = mainHit;
    }
    else
    {
        const auto variant = variantBar(base, lastSnare, rng);
        bars[1] = variant;
        bars[5] = variant;
        shapeEndings(bars, ghosts, lastSnare, rng);
    }

    writeBars(out, bars);
}
} // namespace quillon
