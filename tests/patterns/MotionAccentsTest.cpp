/*
 * Checks single accents placed on a track's own hits: which parameter an accent locks and to what
 * value, which hit of a bar it takes, and how it comes back later in the window. The first tests
 * call the helpers with plain numbers; the others fill LockGenInputs, build the context and let
 * addMotionAccents write the output locks. Where the outcome depends on the seed, many seeds are
 * run.
 */
#include <gtest/gtest.h>

#include <map>

#include "model/GeneratorVocabulary.h"
#include "patterns/LockGenFixtures.h"
#include "patterns/MotionAccents.h"

namespace quillon
{
using test::LockGenInputs;

namespace
{
using namespace locks;

} // namespace

TEST(MotionAccents, KindsLockTheirParameterWithTheirValue)
{
    using K = AccentKind;
    struct Case
    {
        AccentKind kind;
        float base, scale;
        bool left;
        int param;
        float value;
    };
    // Drive at scale 0.5 gives 0.45 from a base of 0 but stays at 0.8 when the base is already
    // higher. Decay from 0.1 stops at 0.05, the lowest value of its row, and a volume dip at scale
    // 0.75 goes 7.5 dB below -2. The left flag turns the pan negative.
    const Case cases[] {
        { K::SendHit, 0.0f, 0.5f, false, kLockSend3, 0.55f },
        { K::SendSwell, 0.7f, 0.5f, false, kLockSend3, 0.95f },
        { K::SendHit, 0.9f, 1.0f, true, kLockSend3, 1.0f },
        { K::PanHit, 0.2f, 0.5f, false, kLockPan, 0.55f },
        { K::PanHit, 0.2f, 1.0f, true, kLockPan, -0.8f },
        { K::DecayHit, 1.0f, 0.5f, false, kLockDecay, 0.4f },
        { K::DecayHit, 0.1f, 1.0f, false, kLockDecay, 0.05f },
        { K::VolumeDip, -2.0f, 0.75f, false, kLockVolume, -9.5f },
        { K::CrushHit, 0.9f, 1.0f, false, kLockCrush, 0.6f },
        { K::DriveHit, 0.0f, 0.5f, false, kLockDrive, 0.45f },
        { K::DriveHit, 0.8f, 0.5f, false, kLockDrive, 0.8f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE((int) c.kind);
        // The second argument is the send lane on offer. The send kinds return it; pan, decay,
        // volume, crush and drive ignore it.
        EXPECT_EQ(accentParameter(c.kind, kLockSend3), c.param);
        EXPECT_FLOAT_EQ(accentValue(c.kind, c.base, c.scale, c.left), c.value);
    }
    EXPECT_EQ(accentParameter(AccentKind::SendSwell, kLockSend2), kLockSend2);
}

TEST(MotionAccents, FixedAnchorPrefersBeatsForSendsAndOffGridLateHitsOtherwise)
{
    using K = AccentKind;
    struct Case
    {
        const char* name;
        AccentKind kind;
        std::vector<int> bar; // steps within the bar at 32; the window starts at 16
        int anchor;
    };
    // Anchors are absolute: 44 is step 12 of the bar at 32. With hits 0, 4, 12 and 14 a send takes
    // step 12, where a pan takes 14, the last late hit off the grid. With 9 and 12 the pan passes
    // over 12 and goes back to 9, giving 41.
    const std::vector<Case> cases {
        { "send on the fourth beat", K::SendHit, { 0, 4, 12, 14 }, 44 },
        { "swell on the second beat", K::SendSwell, { 0, 4, 10, 15 }, 36 },
        { "send without beat hits", K::SendHit, { 0, 9, 13 }, 45 },
        { "pan takes the last off-grid late hit", K::PanHit, { 0, 4, 12, 14 }, 46 },
        { "searching back past grid hits", K::PanHit, { 9, 12 }, 41 },
        { "all late hits on the grid", K::DecayHit, { 2, 8, 12 }, 44 },
        { "no late hits", K::CrushHit, { 1, 3 }, 35 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<int> barHits, late;
        for (const int s : c.bar)
        {
            barHits.push_back(32 + s);
            if (s >= 8)
                late.push_back(32 + s);
        }
        EXPECT_EQ(fixedAccentAnchor(c.kind, barHits, late, 32, 16), c.anchor);
    }
}

TEST(MotionAccents, PanAccentRecursEveryPeriodNearTheSameOffset)
{
    // Low levels over eight bars: a period of four bars, the accent in bar b and bar b + 4. The
    // second half of the window plays its hats as given, so the repeat moves or is left out.
    struct Case
    {
        const char* name;
        int secondHalfFirst;
        int secondHalfEvery;
        int secondHalfLast;
        int repeatOffset; // -1: left out
    };
    // The first accent sits at step 14 of its bar. Hits on odd steps leave 13 and 15 equally near,
    // and 13 wins; hits that end at step 6 are 8 steps away, so no repeat is written.
    const Case cases[] {
        { "same hits", 0, 2, 16, 14 },
        { "nearest within two steps, the earlier on a tie", 1, 2, 16, 13 },
        { "nothing near", 0, 2, 7, -1 },
    };

    for (const auto& c : cases)
        for (uint32_t seed = 1; seed <= 20; ++seed)
        {
            SCOPED_TRACE(testing::Message() << c.name << " seed " << seed);
            LockGenInputs in;
            in.seed = seed;
            for (int bar = 0; bar < 8; ++bar)
            {
                if (bar < 4)
                    in.play(hatTrack, 16 * bar, 2, 16 * bar + 16);
                else
                    in.play(hatTrack, 16 * bar + c.secondHalfFirst, c.secondHalfEvery, 16 * bar + c.secondHalfLast);
            }
            in.show(hatTrack, { kLockPan });
            auto context = in.context();

            addMotionAccents(*context);

            EXPECT_TRUE(context->usedGroups[4]);
            const auto locked = test::lockedSteps(in.out, hatTrack, kLockPan);
            ASSERT_EQ(locked.size(), c.repeatOffset < 0 ? 1u : 2u);
            const int first = locked.begin()->first;
            const float value = locked.begin()->second;
            EXPECT_LT(first, 64);
            EXPECT_EQ(first % 16, 14);
            EXPECT_FLOAT_EQ(std::abs(value), 0.55f);
            if (c.repeatOffset >= 0)
            {
                const auto second = *std::next(locked.begin());
                // first - 14 is the start of the accent's bar: in the tie case an accent at 30
                // repeats at 30 - 14 + 64 + 13 = 93.
                EXPECT_EQ(second.first, first - 14 + 64 + c.repeatOffset);
                EXPECT_EQ(second.second, value);
            }
        }
}

TEST(MotionAccents, SendSwellRampsIntoTheAccent)
{
    // Only a send on the ride, hits on every step, at Low tension the anchor is the fourth beat.
    int swells = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        SCOPED_TRACE(seed);
        LockGenInputs in;
        in.seed = seed;
        in.length = 16;
        in.play(rideTrack, 0, 1, 16);
        in.show(rideTrack, { kLockSend3 });
        in.base[rideTrack][kLockSend3] = 0.15f;
        auto context = in.context();

        addMotionAccents(*context);

        const auto locked = test::lockedSteps(in.out, rideTrack, kLockSend3);
        ASSERT_FALSE(locked.empty());
        EXPECT_FLOAT_EQ(locked.rbegin()->second, 0.55f);
        EXPECT_EQ(locked.rbegin()->first, 12);
        // A single lock is the plain send hit, which has no ramp to check.
        if (locked.size() == 1)
            continue;

        // b + (T - b) * k / 4 on the three steps before the accent.
        ++swells;
        // The way from 0.15 to 0.55 is 0.4, so a step adds 0.1.
        EXPECT_TRUE(test::hasLocksAt(in.out, rideTrack, kLockSend3,
                                     { { 9, 0.25f }, { 10, 0.35f }, { 11, 0.45f }, { 12, 0.55f } }));
    }
    // Both kinds have to turn up over the seeds, otherwise the ramp check could be skipped every
    // time.
    EXPECT_GT(swells, 0);
    EXPECT_LT(swells, 30);
}

TEST(MotionAccents, PlainStyleChoosesNoGroupWithoutSendOrPanLanes)
{
    // Both tracks have hits and lanes to lock, so an empty result comes from the choice of groups
    // and not from missing material.
    LockGenInputs in;
    in.play(snareTrack, 4, 8);
    in.play(hatTrack, 0, 2);
    in.show(snareTrack, { kLockDecay, kLockPitch });
    in.show(hatTrack, { kLockDecay });
    auto context = in.context();

    addMotionAccents(*context);

    EXPECT_EQ(in.out.differences(in.current), 0);
    for (const bool used : context->usedGroups)
        EXPECT_FALSE(used);
}
} // namespace quillon
