/*
 * Runs fillGeneratedTracks with many random seeds over a hand-written eight-bar beat and checks
 * that whatever it changes stays within each track's rules. Steps run from 0 to 127, sixteen to a
 * bar, so step 112 opens the last bar. The first test keeps the generated beat beside a working
 * copy, lets the fill edit the copy, reduces the two to a FillChange and has isOneFill judge its
 * shape. The others compare lists, steps or velocities directly, and the last two cover the
 * removal of kicks under beat-three snares: by itself, at the end of the fill pass and as an edit
 * on a pad.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/processor/GeneratedBeatFill.h"
#include "generator/TrackRules.h"
#include "model/GeneratorVocabulary.h"
#include "support/EventBuilders.h"

namespace quillon
{
using test::hit;

namespace
{
// Steps stay in the order given, so a list that stands for a track has to be written in ascending
// order. All hits share one velocity, which is therefore also the track's highest.
BeatEventList hitsOn(std::initializer_list<int> steps, int velocity = 100)
{
    BeatEventList list;
    for (auto s : steps)
        list.push_back(hit(s, velocity));
    return list;
}

// The result points into the list passed in, so it must not outlive that list or a change to it.
// Null means no hit on the step.
const BeatEventV3* findStep(const BeatEventList& list, int step)
{
    const auto it = std::find_if(list.begin(), list.end(), [step](const auto& e) { return e.step == step; });
    return it != list.end() ? &*it : nullptr;
}

// What one fill did to a track: the steps it added, removed and ratcheted.
struct FillChange
{
    std::vector<int> added, removed, ratcheted;

    // Sorted because isOneFill takes front() as the earliest step and measures the others from it.
    std::vector<int> all() const
    {
        auto steps = added;
        steps.insert(steps.end(), removed.begin(), removed.end());
        steps.insert(steps.end(), ratcheted.begin(), ratcheted.end());
        std::sort(steps.begin(), steps.end());
        return steps;
    }
    // Counts kinds, not steps: four removed hits and nothing else give 1.
    int kinds() const { return (added.empty() ? 0 : 1) + (removed.empty() ? 0 : 1) + (ratcheted.empty() ? 0 : 1); }
};

// Matches hits by step alone. A hit present on both sides counts only if it gained a ratchet; a
// new velocity goes unrecorded, so hats that are merely reshaped do not look like a second fill.
FillChange changeOf(const BeatEventList& before, const BeatEventList& after)
{
    FillChange change;
    for (const auto& e : after)
        if (const auto* old = findStep(before, e.step); old == nullptr)
            change.added.push_back(e.step);
        else if (! old->ratchet && e.ratchet)
            change.ratcheted.push_back(e.step);
    for (const auto& e : before)
        if (findStep(after, e.step) == nullptr)
            change.removed.push_back(e.step);
    return change;
}

// One kind at one step s of the first two bars, repeated every two bars below the last bar, or at
// one step of the last bar.
bool isOneFill(const FillChange& change)
{
    // Steps 5, 37, 69 and 101 pass, being 32 apart and below 112. Steps 5 and 21 fail for being 16
    // apart, and 26 with 122 fails because a repeated fill must stay out of the last bar.
    const auto steps = change.all();
    if (steps.empty())
        return true;
    if (change.kinds() != 1)
        return false;
    // The steps are sorted, so an earliest step of 112 or more puts them all in the last bar,
    // where a fill has no repeats.
    if (steps.front() >= 112)
        return steps.size() == 1;
    // The first application may change nothing (an open hat in the way) while a repeat does.
    for (auto step : steps)
        if ((step - steps.front()) % 32 != 0 || step >= 112)
            return false;
    return true;
}

// The arguments are positional: flagsWith(false, 4) sets a hat interval of 4, and a parameter
// inserted in the middle would shift the meaning of the calls below.
GenerationResult flagsWith(bool kickGroupTechno = false, int hatInterval = 0, bool hatsFixed = false,
                           bool breakbeat = false, bool dropBeatThreeKicks = false)
{
    GenerationResult flags;
    flags.kickGroupTechno = kickGroupTechno;
    flags.hatInterval = hatInterval;
    flags.hatsFixed = hatsFixed;
    flags.breakbeat = breakbeat;
    flags.dropBeatThreeKicks = dropBeatThreeKicks;
    return flags;
}

// The tests lean on this layout: a kick on every downbeat, snares on offsets 4 and 12 of every
// bar, hats on even steps and open hats on odd ones, so those two never meet. Tracks not set here,
// such as rideTrack, stay empty.
BeatTracks aGeneratedBeat()
{
    BeatTracks tracks;
    tracks[kickTrack] =
        hitsOn({ 0, 4, 10, 16, 20, 28, 32, 36, 42, 48, 52, 60, 64, 68, 80, 96, 100, 112, 116, 124 }, 120);
    tracks[rimTrack] = hitsOn({ 3, 11, 19, 27, 35, 43, 51, 59, 115, 123 }, 105);
    tracks[snareTrack] =
        hitsOn({ 4, 12, 15, 20, 28, 36, 44, 47, 52, 60, 68, 76, 84, 92, 100, 108, 116, 124, 126 }, 115);
    tracks[clapTrack] = hitsOn({ 4, 12, 20, 28, 36, 44, 52, 60, 116, 124 }, 110);
    tracks[hatTrack] =
        hitsOn({ 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 112, 114, 116, 118, 120 }, 90);
    tracks[openHatTrack] = hitsOn({ 7, 15, 23, 31, 39, 119, 127 }, 90);
    tracks[lowTomTrack] = hitsOn({ 30, 62, 122 }, 70);
    tracks[crashTrack] = hitsOn({ 0, 64 }, 56);
    tracks[cabasaTrack] = hitsOn({ 1, 5, 9, 13, 17, 113, 117 }, 64);
    return tracks;
}
} // namespace

TEST(GeneratedBeatFill, EachSelectedTrackGetsAtMostOneFillWithinItsRules)
{
    struct Case
    {
        const char* name;
        int track;
        GenerationResult flags;
        // A plain function pointer, so the lambdas in the table cannot capture anything. It tells
        // whether a hit on that step may go: with a hat interval of 4, step 6 may and step 8 may
        // not.
        bool (*mayRemove)(int step);
        bool mayRatchet;
    };
    const Case cases[] = {
        { "kick keeps its downbeats", kickTrack, flagsWith(), [](int s) { return s % 16 != 0; }, false },
        { "techno kick keeps its quarters", kickTrack, flagsWith(true), [](int s) { return s % 4 != 0; }, false },
        { "snare keeps its backbeats", snareTrack, flagsWith(),
          [](int s) { return s % 16 != 4 && s % 16 != 8 && s % 16 != 12; }, true },
        { "clap keeps its backbeats", clapTrack, flagsWith(),
          [](int s) { return s % 16 != 4 && s % 16 != 8 && s % 16 != 12; }, true },
        { "hat keeps its interval grid", hatTrack, flagsWith(false, 4), [](int s) { return s % 4 != 0; }, true },
        { "open hat never ratchets", openHatTrack, flagsWith(), [](int) { return true; }, false },
        { "rim", rimTrack, flagsWith(), [](int) { return true; }, true },
        { "tom", lowTomTrack, flagsWith(), [](int) { return true; }, true },
        { "cabasa", cabasaTrack, flagsWith(), [](int) { return true; }, true },
    };
    for (const auto& c : cases)
    {
        int changed = 0;
        for (uint32_t seed = 0; seed < 300; ++seed)
        {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            const auto generated = aGeneratedBeat();
            auto work = generated;
            std::mt19937 rng(seed);
            fillGeneratedTracks(work, { c.track }, c.flags, rng);

            // Only one track was selected, so all the others must come out identical, velocities
            // included.
            for (int t = 0; t < kNumTracks; ++t)
                if (t != c.track)
                {
                    EXPECT_EQ(work[(size_t) t], generated[(size_t) t]) << "track " << t;
                }

            const auto& before = generated[(size_t) c.track];
            const auto& after = work[(size_t) c.track];
            const auto change = changeOf(before, after);
            EXPECT_TRUE(isOneFill(change));
            EXPECT_TRUE(std::is_sorted(after.begin(), after.end(),
                                       [](const auto& a, const auto& b) { return a.step < b.step; }));
            EXPECT_TRUE(isTrackAcceptable(c.track, after));
            for (auto s : change.removed)
                EXPECT_TRUE(c.mayRemove(s)) << "removed " << s;
            if (! c.mayRatchet)
            {
                EXPECT_TRUE(change.ratcheted.empty());
            }
            // The ratcheted and added steps were collected from the filled list, so findStep
            // cannot return null for them here.
            for (auto s : change.ratcheted)
                EXPECT_TRUE(findStep(after, s)->ratchetCount == 2 || findStep(after, s)->ratchetCount == 3);
            for (auto s : change.added)
            {
                const auto* added = findStep(after, s);
                // Off the quarter steps these three tracks get a quieter hit. With the snare at
                // 115, an added hit on step 6 has velocity 63 (0.55 * 115 = 63.25), and one on
                // step 8 has 86 (0.75 * 115 = 86.25).
                const bool softer =
                    (c.track == rimTrack || c.track == snareTrack || c.track == clapTrack) && s % 4 != 0;
                EXPECT_EQ(added->velocity, (int) std::lround((softer ? 0.55 : 0.75) * highestVelocity(before)));
                EXPECT_FALSE(added->ratchet);
                if (c.track == hatTrack)
                {
                    EXPECT_EQ(findStep(generated[openHatTrack], s), nullptr) << "hat added under an open hat at " << s;
                }
                if (c.track == openHatTrack)
                {
                    EXPECT_EQ(findStep(generated[hatTrack], s), nullptr) << "open hat added on a hat at " << s;
                    EXPECT_NE(s % 4, 0);
                }
            }
            // An unchanged track passes every check above, so this count is what shows that the
            // fills do happen.
            changed += after != before ? 1 : 0;
        }
        // Nearly every fill finds something in eight tries on a busy track.
        EXPECT_GT(changed, 250) << c.name;
    }
}

TEST(GeneratedBeatFill, TracksTheGeneratorLaidDownWholeAreLeftAlone)
{
    struct Case
    {
        GenerationResult flags;
        std::vector<int> tracks;
        // Selected tracks left out of this list, such as the rim and the clap below, may change
        // and are not checked.
        std::vector<int> untouched;
    };
    const Case cases[] = {
        { flagsWith(false, 0, true), { hatTrack, openHatTrack, rimTrack }, { hatTrack, openHatTrack } },
        { flagsWith(false, 0, false, true), { kickTrack, snareTrack, clapTrack }, { kickTrack, snareTrack } },
        { flagsWith(), { crashTrack, 12, -1 }, { crashTrack } },
        { flagsWith(), { rideTrack }, { rideTrack } }, // empty lists stay empty
    };
    for (const auto& c : cases)
        for (uint32_t seed = 0; seed < 50; ++seed)
        {
            const auto generated = aGeneratedBeat();
            auto work = generated;
            std::mt19937 rng(seed);
            fillGeneratedTracks(work, c.tracks, c.flags, rng);
            for (auto t : c.untouched)
                EXPECT_EQ(work[(size_t) t], generated[(size_t) t]) << "track " << t << " seed " << seed;
        }
}

TEST(GeneratedBeatFill, ATrackThatNoFillSuitsStaysAsGenerated)
{
    struct Case
    {
        int track;
        BeatEventList events;
    };
    const Case cases[] = {
        // An open hat beside step 2 or a quarter step breaks the open-hat rules; one hit is never thinned.
        { openHatTrack, hitsOn({ 2 }) },
        { snareTrack, { hit(4, 100, 0, true) } }, // a lone ratcheted backbeat: no ratchet, no removal
    };
    for (const auto& c : cases)
        for (uint32_t seed = 0; seed < 100; ++seed)
        {
            BeatTracks work;
            work[(size_t) c.track] = c.events;
            std::mt19937 rng(seed);
            fillGeneratedTracks(work, { c.track }, flagsWith(), rng);
            // The snare may still gain hits, so it is only required not to end up empty, while the
            // open hat must match exactly.
            if (c.track == openHatTrack)
            {
                EXPECT_EQ(work[(size_t) c.track], c.events) << "seed " << seed;
            }
            else
            {
                EXPECT_FALSE(work[(size_t) c.track].empty()) << "seed " << seed;
            }
            EXPECT_TRUE(hasHitOn(work[(size_t) c.track], c.events.front().step));
        }
}

TEST(GeneratedBeatFill, HatsWithoutAnIntervalAreReshapedAfterAFill)
{
    int reshaped = 0;
    for (uint32_t seed = 0; seed < 100; ++seed)
    {
        BeatTracks work;
        work[hatTrack] = hitsOn({ 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27 }, 90);
        std::mt19937 rng(seed);
        fillGeneratedTracks(work, { hatTrack }, flagsWith(), rng);
        // Only hits with a direct neighbour belong to a run; isolated and ratcheted ones are
        // skipped. The input has 90 on every step, so an odd step inside a run passes only if its
        // velocity was lowered.
        for (const auto& e : work[hatTrack])
            if (! e.ratchet && (hasHitOn(work[hatTrack], e.step - 1) || hasHitOn(work[hatTrack], e.step + 1)))
            {
                // Runs swing: the loud hit on even steps, about two thirds on odd ones.
                EXPECT_EQ(e.velocity, e.step % 2 == 0 ? 90 : 59) << "seed " << seed << " step " << e.step;
                reshaped += e.step % 2;
            }
    }
    // Without this the test would pass even if no odd step in a run was ever looked at.
    EXPECT_GT(reshaped, 0);
}

TEST(GeneratedBeatFill, KicksOnABeatThreeSnareGo)
{
    struct Case
    {
        BeatEventList kicks, snare;
        std::vector<int> kept;
    };
    // Beat three is offset 8 of a bar, and a kick goes only if a snare shares that step. In the
    // second case 8 and 40 go while 24 and 56 have no snare; in the third, 12 has a snare but is
    // not beat three. The last case empties the list.
    const Case cases[] = {
        { hitsOn({ 0, 20, 24 }), hitsOn({ 24 }), { 0, 20 } },
        { hitsOn({ 8, 24, 40, 56 }), hitsOn({ 8, 40 }), { 24, 56 } },
        { hitsOn({ 8, 12 }), hitsOn({ 12, 4 }), { 8, 12 } },
        { hitsOn({ 120 }), hitsOn({ 120 }), {} },
    };
    for (const auto& c : cases)
    {
        auto kicks = c.kicks;
        removeKicksUnderBeatThreeSnares(kicks, c.snare);
        EXPECT_EQ(stepsOf(kicks), c.kept);

        // The same rule ends the fill pass when the result asks for it, and only then.
        for (bool drop : { true, false })
        {
            BeatTracks work;
            work[kickTrack] = c.kicks;
            work[snareTrack] = c.snare;
            std::mt19937 rng(1u);
            // No track is selected, so nothing is filled and a missing kick can only come from the
            // drop rule, which therefore applies to an unselected kick track too.
            fillGeneratedTracks(work, {}, flagsWith(false, 0, false, false, drop), rng);
            EXPECT_EQ(stepsOf(work[kickTrack]), drop ? c.kept : stepsOf(c.kicks));
        }
    }
}

TEST(GeneratedBeatFill, TheKickEditRemovesOnlyGeneratedKicksOnBeatThreeSnares)
{
    // The pad's kick at 24 came from before the generation (a merge kept it) and stays.
    const auto edit = makeKickSeparationEdit(hitsOn({ 20, 40 }), hitsOn({ 24, 40 }));
    auto padKicks = hitsOn({ 20, 24, 40 });
    // Naming all 128 steps makes sure the step list is not what spares the kick at 24.
    std::vector<int> everyStep(128);
    for (int s = 0; s < 128; ++s)
        everyStep[(size_t) s] = s;
    edit(padKicks, everyStep, kickTrack);
    // Step 40 is a generated kick under a snare on beat three (40 % 16 = 8) and goes; 20 has no
    // snare and stays.
    EXPECT_EQ(stepsOf(padKicks), (std::vector<int> { 20, 24 }));
}
} // namespace quillon
