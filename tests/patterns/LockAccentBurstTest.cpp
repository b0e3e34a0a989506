/*
 * Checks the accent burst, a short run of strong locks on one parameter at a track's hits. Each
 * test fills LockGenInputs, builds the context, calls addAccentBurst once and reads the locks back
 * with lockedSteps. The difference count against the current pattern then shows whether anything
 * else was touched.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/GeneratorVocabulary.h"
#include "patterns/LockAccentBurst.h"
#include "patterns/LockGenFixtures.h"

namespace quillon
{
using test::LockGenInputs;

namespace
{
using namespace locks;
} // namespace

// Tension is left at the fixture's default. The chance is drawn even when it cannot succeed, so
// the generator moves on by the same amount.
TEST(LockAccentBurst, LowTensionNeverBurstsButTakesItsDraw)
{
    LockGenInputs in;
    in.seed = 21;
    in.play(snareTrack, 4, 8);
    in.show(snareTrack, { kLockCrush, kLockDecay });
    auto context = in.context();

    addAccentBurst(*context);

    EXPECT_EQ(in.out.differences(in.current), 0);
    std::mt19937 reference(21);
    // A random double takes two 32-bit numbers from mt19937, so one draw equals a discard of 2.
    reference.discard(2);
    EXPECT_EQ(context->gen(), reference());
}

TEST(LockAccentBurst, BurstValuesFollowTheParameter)
{
    // One parameter shown at a time, so the burst can only take that one.
    struct Case
    {
        const char* name;
        int track;
        int param;
        float base;
        std::set<float> values; // at High tension
    };
    // Decay is cut to a fifth, 0.8 to 0.16, and 0.1 would give 0.02 but stops at 0.05. Pitch moves
    // by +12 or -5 and is clamped to -12..12: from 1 that gives 13, held at 12, or -4; from -9 it
    // gives 3 or -14, held at -12.
    const Case cases[] {
        { "crush", snareTrack, kLockCrush, 0.0f, { 0.6f } },
        { "decay shortens", rideTrack, kLockDecay, 0.8f, { 0.16f } },
        { "decay never below 0.05", rideTrack, kLockDecay, 0.1f, { 0.05f } },
        { "pitch an octave up or a fourth down", lowTomTrack, kLockPitch, 1.0f, { 12.0f, -4.0f } },
        { "pitch within the range", cabasaTrack, kLockPitch, -9.0f, { 3.0f, -12.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::set<float> seen;
        for (uint32_t seed = 1; seed <= 30; ++seed)
        {
            LockGenInputs in;
            in.seed = seed;
            in.tension = 1.0f;
            in.play(c.track, 0, 2);
            in.show(c.track, { c.param });
            in.base[(size_t) c.track][(size_t) c.param] = c.base;
            auto context = in.context();

            addAccentBurst(*context);

            const auto locked = test::lockedSteps(in.out, c.track, c.param);
            // At this tension each seed has to produce a burst.
            ASSERT_FALSE(locked.empty()) << seed;
            EXPECT_LE(locked.size(), 6u) << seed;
            for (const auto& [step, value] : locked)
            {
                EXPECT_EQ(step % 2, 0);
                // Locks are stored as bytes, so values come back slightly off and are rounded to
                // hundredths before the exact set comparison.
                seen.insert(std::round(value * 100.0f) / 100.0f);
            }
            // Equal counts mean no other track or parameter changed.
            EXPECT_EQ(in.out.differences(in.current), (int) locked.size());
        }
        EXPECT_EQ(seen, c.values);
    }
}

// Pitch is refused on these three tracks, and Pan and Filter are not burst parameters, so nothing
// remains to pick even at full tension.
TEST(LockAccentBurst, KickSnareAndClapTakeNoPitchBurst)
{
    for (const int track : { (int) kickTrack, (int) snareTrack, (int) clapTrack })
        for (uint32_t seed = 1; seed <= 10; ++seed)
        {
            LockGenInputs in;
            in.seed = seed;
            in.tension = 1.0f;
            in.play(track, 0, 4);
            in.show(track, { kLockPitch, kLockPan, kLockFilter });
            auto context = in.context();
            addAccentBurst(*context);
            EXPECT_EQ(in.out.differences(in.current), 0) << track << " " << seed;
        }
}

// The hits fall on steps 6 and 14 of each bar. A run that starts on 14 has to end there, because
// the next hit, 22, is in the next bar.
TEST(LockAccentBurst, ARunStaysInTheBarOfItsFirstHit)
{
    // Two hits per bar: a run of up to three never crosses into the next bar.
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        LockGenInputs in;
        in.seed = seed;
        in.tension = 0.5f;
        in.play(rimTrack, 6, 8);
        in.show(rimTrack, { kLockCrush });
        auto context = in.context();

        addAccentBurst(*context);

        const auto locked = test::lockedSteps(in.out, rimTrack, kLockCrush);
        // Not every seed bursts at this tension, and begin() and rbegin() must not be read on an
        // empty result.
        if (locked.empty())
            continue;
        EXPECT_LE(locked.size(), 2u) << seed;
        EXPECT_EQ(locked.begin()->first / 16, locked.rbegin()->first / 16) << seed;
    }
}
} // namespace quillon
