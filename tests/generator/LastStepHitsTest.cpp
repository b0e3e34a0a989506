/*
 * Checks the late stages that change how a pattern ends and tidy it up. One stage accents the
 * ending of one or two tracks and marks them in the pass as touched, and a second may cut the
 * endings of tracks that are not touched, so the marks have to be set before the cut. Flags in the
 * pass for breakbeats, four on the floor and written hats keep tracks out of these stages. The
 * final clean-up is driven by the settings and the hat interval.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "generator/CleanUps.h"
#include "generator/LastStepHits.h"
#include "generator/TrackRules.h"
#include "support/EventBuilders.h"

namespace quillon
{
namespace
{
using test::hitsAt;

// Each track has a single velocity, so the loudest hit is known. KICK, SNARE and HAT have a hit
// from step 120 on that can be ratcheted, while CLAP stops at 28 and can only gain a new hit.
BeatTracks endingTracks()
{
    BeatTracks tracks;
    tracks[kickTrack] = hitsAt({ 0, 10, 64, 120 }, 120);
    tracks[snareTrack] = hitsAt({ 4, 12, 124 }, 100);
    tracks[clapTrack] = hitsAt({ 12, 28 }, 80);
    tracks[hatTrack] = hitsAt({ 0, 2, 4, 122 }, 90);
    tracks[openHatTrack] = hitsAt({ 6 }, 90);
    return tracks;
}

// An ending is accented either by a hit on the very last step or by a ratchet within the last half
// bar.
bool endsTheBar(const BeatEventList& events)
{
    return std::any_of(events.begin(), events.end(),
                       [](const BeatEventV3& e) { return e.step == 127 || (e.ratchet && e.step >= 120); });
}

TEST(LastStepHits, OneOrTwoCandidatesGetTheLastStepOrARatchet)
{
    std::map<int, int> chosen;
    std::set<size_t> counts;

    for (unsigned seed = 0; seed < 300; ++seed)
    {
        auto tracks = endingTracks();
        PatternPass pass;
        std::mt19937 rng(seed);
        addLastStepHits(tracks, pass, rng);

        size_t touched = 0;
        for (int t = 0; t < kNumTracks; ++t)
        {
            if (! pass.touched[(size_t) t])
            {
                // A track that is not marked must be exactly as it was, so a change without its
                // mark fails here.
                EXPECT_EQ(tracks[(size_t) t], endingTracks()[(size_t) t]) << seed << " track " << t;
                continue;
            }

            ++touched;
            ++chosen[t];
            EXPECT_TRUE(endsTheBar(tracks[(size_t) t])) << seed << " track " << t;

            const auto last = std::find_if(tracks[(size_t) t].begin(), tracks[(size_t) t].end(),
                                           [](const BeatEventV3& e) { return e.step == 127; });
            // A new last hit has three quarters of the loudest velocity the track had before the
            // stage ran. For HAT that is 67.5, which lround takes to 68. Ratcheted tracks have no
            // hit on 127 and skip this check.
            if (last != tracks[(size_t) t].end())
                EXPECT_EQ(last->velocity, std::lround(0.75 * highestVelocity(endingTracks()[(size_t) t]))) << seed;
        }
        counts.insert(touched);
    }

    EXPECT_EQ(counts, (std::set<size_t> { 1, 2 }));
    EXPECT_EQ(chosen.size(), 4u) << "KICK, SNARE, CLAP and HAT all take turns";
}

// A breakbeat shuts out KICK and SNARE, and a written hat pattern shuts out HAT. With both flags
// set only CLAP is left.
TEST(LastStepHits, WrittenHatsAndBreakbeatsAreLeftAlone)
{
    struct Case
    {
        const char* name;
        bool breakbeat;
        bool hatPattern;
        std::set<int> allowed;
    };
    const Case cases[] {
        { "breakbeat", true, false, { clapTrack, hatTrack } },
        { "written hats", false, true, { kickTrack, snareTrack, clapTrack } },
        { "both", true, true, { clapTrack } },
    };

    for (const auto& c : cases)
        for (unsigned seed = 0; seed < 50; ++seed)
        {
            auto tracks = endingTracks();
            PatternPass pass;
            pass.breakbeatApplied = c.breakbeat;
            pass.hatPatternSet = c.hatPattern;
            std::mt19937 rng(seed);
            addLastStepHits(tracks, pass, rng);

            for (int t = 0; t < kNumTracks; ++t)
                if (pass.touched[(size_t) t])
                    EXPECT_TRUE(c.allowed.count(t) > 0) << c.name << " track " << t;
        }
}

// The open hat already holds step 127, so a closed hat may not be put there. The hat on 121 lies
// in the last half bar and takes a ratchet of 2 or 3 instead.
TEST(LastStepHits, AHatUnderAnOpenHatOnTheLastStepIsRatchetedInstead)
{
    for (unsigned seed = 0; seed < 50; ++seed)
    {
        BeatTracks tracks;
        tracks[hatTrack] = hitsAt({ 0, 121 }, 90);
        tracks[openHatTrack] = hitsAt({ 127 });
        PatternPass pass;
        std::mt19937 rng(seed);
        addLastStepHits(tracks, pass, rng);

        ASSERT_TRUE(pass.touched[hatTrack]);
        EXPECT_FALSE(hasHitOn(tracks[hatTrack], 127));
        EXPECT_TRUE(tracks[hatTrack][1].ratchet);
        EXPECT_TRUE(tracks[hatTrack][1].ratchetCount == 2 || tracks[hatTrack][1].ratchetCount == 3);
    }
}

// The hits sit on both sides of the two possible cuts. Losing the last four steps leaves 123 as
// the last hit, losing the last eight leaves 119, and an uncut track still ends on 127.
TEST(DroppedEndings, UntouchedTracksSometimesLoseTheirLastStepsButNeverTouchedOnes)
{
    std::set<int> cuts;
    for (unsigned seed = 0; seed < 300; ++seed)
    {
        BeatTracks tracks;
        for (auto& events : tracks)
            events = hitsAt({ 0, 119, 120, 123, 124, 127 });

        PatternPass pass;
        // Stands for a track that the last-step stage has just accented, whose new ending must not
        // be cut off again.
        pass.touched[snareTrack] = true;
        pass.fourOnTheFloor = true; // KICK keeps its end
        pass.hatPatternSet = true; // HAT and O HAT keep theirs
        std::mt19937 rng(seed);
        dropBarEndings(tracks, pass, rng);

        for (const auto t : { kickTrack, snareTrack, hatTrack, openHatTrack })
            EXPECT_EQ(stepsOf(tracks[(size_t) t]).back(), 127) << seed << " track " << t;

        for (const auto t : { rimTrack, clapTrack, lowTomTrack, cabasaTrack })
        {
            const auto steps = stepsOf(tracks[(size_t) t]);
            cuts.insert(steps.back());
            EXPECT_TRUE(steps.back() == 127 || steps.back() == 123 || steps.back() == 119) << seed;
        }
    }
    // All three endings must turn up over the seeds, so neither cut may be missing and neither may
    // be applied each time.
    EXPECT_EQ(cuts, (std::set<int> { 119, 123, 127 }));
}

// Each case switches on one thing and works on its own copy of the tracks. Kicks on 8 and 24 share
// a step with a snare and can go, while the one on 40 has no snare and stays. Rims on 4 and 36 lie
// under snares, the one on 3 does not.
TEST(CleanUps, FinalTidyingByTheSettings)
{
    BeatTracks tracks;
    tracks[kickTrack] = hitsAt({ 0, 8, 24, 40 });
    tracks[snareTrack] = hitsAt({ 4, 8, 24, 36 });
    tracks[rimTrack] = hitsAt({ 3, 4, 36 });
    tracks[openHatTrack] = { test::hit(6, 90, 0, true, 3) };
    tracks[hatTrack] = hitsAt({ 0, 1 }, 100);

    struct Case
    {
        const char* name;
        bool percussion;
        bool dropBeatThree;
        int hatInterval;
        std::vector<int> kicks;
        std::vector<int> rims;
        std::vector<int> hatVelocities;
    };
    // With interval 0 the neighbouring hats on 0 and 1 are reshaped to 100 and 66. A non-zero
    // interval keeps them at 100.
    const Case cases[] {
        { "nothing asked", false, false, 0, { 0, 8, 24, 40 }, { 3, 4, 36 }, { 100, 66 } },
        { "percussion removes rims under snares", true, false, 0, { 0, 8, 24, 40 }, { 3 }, { 100, 66 } },
        { "beat-three kicks under snares go", false, true, 0, { 0, 40 }, { 3, 4, 36 }, { 100, 66 } },
        { "interval hats are not reshaped", false, false, 2, { 0, 8, 24, 40 }, { 3, 4, 36 }, { 100, 100 } },
    };

    for (const auto& c : cases)
    {
        auto out = tracks;
        GenerationSettings settings;
        settings.percussionLayer = c.percussion;
        settings.dropBeatThreeKicks = c.dropBeatThree;
        PatternPass pass;
        pass.hatInterval = c.hatInterval;
        cleanUpPattern(out, settings, pass);

        EXPECT_EQ(stepsOf(out[kickTrack]), c.kicks) << c.name;
        EXPECT_EQ(stepsOf(out[rimTrack]), c.rims) << c.name;
        EXPECT_EQ(test::velocitiesOf(out[hatTrack]), c.hatVelocities) << c.name;
        // Open hats lose the ratchet flag in each of the cases, whatever the settings, so the
        // count of 3 that remains has no flag to go with it.
        EXPECT_FALSE(out[openHatTrack][0].ratchet) << c.name;
        EXPECT_EQ(out[openHatTrack][0].ratchetCount, 3) << c.name << ": the count is left as it is";
    }
}
} // namespace
} // namespace quillon
