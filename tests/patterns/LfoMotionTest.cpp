/*
 * Checks how the generator turns an LFO shape into step locks, working from the parts up to the
 * whole. The early tests call the pure pieces directly: the template builder, the value range and
 * the weighted list of parameters. The later ones run addLfoMotion or tryMotion on a context.
 * There LockGenInputs is filled with seed, tension, style, hits and visible lanes first, then
 * context() is called, and the result is read from in.out and context->usedGroups. Fixed seeds
 * make each run repeatable, and a stored byte of 0 means the step has no lock.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/GeneratorVocabulary.h"
#include "patterns/LfoMotion.h"
#include "patterns/LfoTemplate.h"
#include "patterns/LockGenFixtures.h"

namespace quillon
{
using test::LockGenInputs;

namespace
{
using namespace locks;
using Candidates = std::vector<std::pair<int, double>>;
} // namespace

// One bar has 16 steps, and the curve carries one more point at x = 16 that closes the cycle,
// hence 17 points. That last point takes the value the next cycle starts with, so a rising shape
// drops back to 0 there instead of reaching 1.
TEST(LfoTemplate, ShapesGiveOneCycleWithAPointOnEveryStep)
{
    struct Case
    {
        int shape;
        float offset;
        std::vector<float> atQuarters; // y at i = 0, 4, 8, 12, 16
    };
    // The offset shifts the phase and wraps. Rising with offset 0.25 starts at 0.25, and at i = 12
    // the phase 0.75 + 0.25 wraps to 0.
    const Case cases[] {
        { motion::lfoCosine, 0.0f, { 0.0f, 0.5f, 1.0f, 0.5f, 0.0f } },
        { motion::lfoRising, 0.0f, { 0.0f, 0.25f, 0.5f, 0.75f, 0.0f } },
        { motion::lfoFalling, 0.0f, { 1.0f, 0.75f, 0.5f, 0.25f, 1.0f } },
        { motion::lfoTriangle, 0.0f, { 0.0f, 0.5f, 1.0f, 0.5f, 0.0f } },
        { motion::lfoRising, 0.25f, { 0.25f, 0.5f, 0.75f, 0.0f, 0.25f } },
        { motion::lfoCosine, 0.5f, { 1.0f, 0.5f, 0.0f, 0.5f, 1.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " offset " << c.offset);
        // low -0.4, high 0.6: y = g - 0.4
        const auto lfo = motion::makeLfoTemplate(kLockPan, c.shape, 1, false, -0.4f, 0.6f, c.offset);
        EXPECT_EQ(lfo.name, "LFO");
        EXPECT_EQ(lfo.group, "LFO");
        EXPECT_EQ(lfo.bars, 1);
        ASSERT_EQ(lfo.curves.size(), 1u);
        const auto& curve = lfo.curves[0];
        EXPECT_EQ(curve.param, kLockPan);
        EXPECT_FALSE(curve.relative);
        EXPECT_FALSE(curve.hold);
        // Fatal on purpose, because the loops below index up to point 16.
        ASSERT_EQ(curve.points.size(), 17u);
        for (size_t i = 0; i < curve.points.size(); ++i)
            EXPECT_EQ(curve.points[i].x, (float) i);
        // q counts quarter bars, so q * 4 picks points 0, 4, 8, 12 and 16. The table holds the
        // shape between 0 and 1, and subtracting 0.4 maps it to the range -0.4 to 0.6.
        for (size_t q = 0; q < c.atQuarters.size(); ++q)
            EXPECT_NEAR(curve.points[q * 4].y, c.atQuarters[q] - 0.4f, 1e-6f) << q;
    }

    // The point count grows with the length: 8 bars * 16 steps + 1 closing point = 129.
    EXPECT_EQ(motion::makeLfoTemplate(kLockDecay, motion::lfoCosine, 8, false, 0, 1, 0).curves[0].points.size(), 129u);
}

// Halves decide this test: 0.5 must become 1 and -0.5 must become -1. Rounding halves to even
// would give 0 for both, and rounding halves upward would fail only on the negative one.
TEST(LfoTemplate, PitchPointsAreWholeSemitonesRoundedAwayFromZero)
{
    // Rising from 0 to 4 over a bar: i = 2 gives 0.5, i = 6 gives 1.5.
    const auto up = motion::makeLfoTemplate(kLockPitch, motion::lfoRising, 1, true, 0.0f, 4.0f, 0.0f);
    EXPECT_TRUE(up.curves[0].relative);
    EXPECT_EQ(up.curves[0].points[2].y, 1.0f);
    EXPECT_EQ(up.curves[0].points[6].y, 2.0f);
    // Rising from -4 to 0, point 14 lies at -4 + 4 * 14 / 16 = -0.5 before rounding.
    const auto down = motion::makeLfoTemplate(kLockPitch, motion::lfoRising, 1, true, -4.0f, 0.0f, 0.0f);
    EXPECT_EQ(down.curves[0].points[14].y, -1.0f); // -0.5
    for (const auto& p : down.curves[0].points)
        EXPECT_EQ(p.y, std::round(p.y));

    // The same range on another parameter keeps its fractions.
    EXPECT_EQ(motion::makeLfoTemplate(kLockSend2, motion::lfoRising, 1, false, 0.0f, 4.0f, 0.0f).curves[0].points[2].y,
              0.5f);
}

// Here u stands in for the random draw, so each branch can be reached without a generator. It
// matters for Pitch and Filter: at scale 0.5, Filter opens upward to 0.4 with u = 0.2 but downward
// to -0.5 with u = 0.3.
TEST(LfoMotion, RangesFollowTheParameterAndTension)
{
    struct Case
    {
        int param;
        float scale;
        double u;
        float low, high;
        bool relative;
    };
    // A higher scale widens the range. Decay keeps its top at 1 while its floor falls from 0.32 at
    // 0.5 to 0.12 at 1. Pan is symmetric, with 0.75 * 0.5 + 0.3 = 0.675 on each side.
    const Case cases[] {
        { kLockPitch, 0.5f, 0.4, 0.0f, 5.0f, true }, // 4.5 rounds up
        { kLockPitch, 0.75f, 0.6, -6.0f, 6.0f, true },  { kLockPitch, 1.0f, 0.9, -7.0f, 7.0f, true },
        { kLockFilter, 0.5f, 0.2, 0.0f, 0.4f, false },  { kLockFilter, 1.0f, 0.29, 0.0f, 0.6f, false },
        { kLockFilter, 0.5f, 0.3, -0.5f, 0.0f, false }, { kLockDecay, 0.5f, 0.0, 0.32f, 1.0f, false },
        { kLockDecay, 1.0f, 0.0, 0.12f, 1.0f, false },  { kLockPan, 0.75f, 0.0, -0.675f, 0.675f, false },
        { kLockSend3, 1.0f, 0.0, 0.0f, 0.7f, false },   { kLockSend2, 0.5f, 0.0, 0.0f, 0.475f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << kLockParameters[(size_t) c.param].name << " S " << c.scale << " u " << c.u);
        const auto range = lfoRange(c.param, c.scale, c.u);
        EXPECT_FLOAT_EQ(range.low, c.low);
        EXPECT_FLOAT_EQ(range.high, c.high);
        EXPECT_EQ(range.relative, c.relative);
        // The caller can ask beforehand whether a draw is needed, which is true for just the two
        // parameters whose range depends on u.
        EXPECT_EQ(lfoRangeNeedsDraw(c.param), c.param == kLockPitch || c.param == kLockFilter);
    }
}

// The lists are compared as whole vectors, so the order of the entries counts as well as their
// weights. Order matters to a weighted pick, because the same draw would land on another parameter
// if two entries changed places.
TEST(LfoMotion, CandidatesFollowTheGroupsFirstTrackAndStyle)
{
    const int send = kLockSend3;
    struct Case
    {
        int group;
        bool hipHop;
        Candidates list;
    };
    // Style changes the weights and sometimes the order: the hats, group 4, put Pan first with
    // weight 6 in hip-hop but Decay first with weight 3 otherwise. Group 0 stays empty in both
    // styles, even though its lanes are visible.
    const std::vector<Case> cases {
        { 0, false, {} },
        { 0, true, {} },
        { 4, true, { { kLockPan, 6 }, { kLockFilter, 0.5 }, { kLockDecay, 1 }, { send, 1 } } },
        { 4, false, { { kLockDecay, 3 }, { kLockFilter, 3 }, { kLockPan, 2 }, { send, 1 } } },
        { 2, true, { { kLockFilter, 0.5 }, { kLockDecay, 1 }, { send, 1 } } },
        { 3, false, { { kLockDecay, 2 }, { send, 2 }, { kLockFilter, 1 } } },
        { 8, true, { { kLockPan, 6 }, { kLockFilter, 0.5 }, { kLockDecay, 1 }, { send, 1 } } },
        { 8, false, { { kLockDecay, 2 }, { send, 2 }, { kLockFilter, 1 }, { kLockPan, 2 } } },
        { 1, true, { { kLockPan, 6 }, { kLockFilter, 0.5 }, { kLockDecay, 1 }, { send, 1 }, { kLockPitch, 1 } } },
        { 9, false, { { kLockDecay, 2 }, { send, 2 }, { kLockFilter, 1 }, { kLockPitch, 2 }, { kLockPan, 2 } } },
        { 6, true, { { kLockFilter, 0.5 }, { kLockDecay, 1 }, { send, 1 }, { kLockPitch, 1 } } },
        { 7, false, { { kLockDecay, 2 }, { send, 2 }, { kLockFilter, 1 }, { kLockPitch, 2 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "group " << c.group << (c.hipHop ? " hip-hop" : ""));
        LockGenInputs in;
        // Everything but Send 2 shown, so the send is always Send 3.
        for (int p = 0; p < kNumLockParameters; ++p)
            if (p != kLockSend2)
                in.showEverywhere({ p });
        // Style 1 selects the hip-hop weights, and style 0 stands for the others.
        in.style = c.hipHop ? 1 : 0;
        auto context = in.context();
        EXPECT_EQ(lfoParameterCandidates(*context, c.group), c.list);
    }
}

// Of the four lanes shown, Filter drops out because it is held and Send 1 because it is not an LFO
// target. The remaining two keep their usual order and weights.
TEST(LfoMotion, CandidatesDropWhatTheGroupCannotTake)
{
    LockGenInputs in;
    in.show(openHatTrack, { kLockPan, kLockDecay, kLockFilter, kLockSend1 });
    in.held[kLockFilter] = true;
    auto context = in.context();
    EXPECT_EQ(lfoParameterCandidates(*context, 4), (Candidates { { kLockDecay, 3 }, { kLockPan, 2 } }));
    // Nothing was shown for the snare, so its group has nothing to offer.
    EXPECT_TRUE(lfoParameterCandidates(*context, 2).empty());

    // Crush, Volume, Attack, Reso, Drive and the EQ bands are never offered.
    LockGenInputs others;
    others.showEverywhere(
        { kLockCrush, kLockVolume, kLockAttack, kLockReso, kLockDrive, kLockLow, kLockMid, kLockHigh });
    auto otherContext = others.context();
    for (int g = 0; g < kNumLockGroups; ++g)
        EXPECT_TRUE(lfoParameterCandidates(*otherContext, g).empty()) << g;
}

// When Send 2 and Send 3 are both visible, a draw picks one, and it takes the single send entry
// with weight 2. Listing both would double the chance of a send. Send 1 is visible too but must
// not appear.
TEST(LfoMotion, BothSendsUsableOfferOneOfThemPerCall)
{
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        LockGenInputs in;
        in.seed = seed;
        in.show(snareTrack, { kLockSend1, kLockSend2, kLockSend3 });
        auto context = in.context();
        const auto list = lfoParameterCandidates(*context, 2);
        // Guards the list[0] reads that follow.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_TRUE(list[0].first == kLockSend2 || list[0].first == kLockSend3);
        EXPECT_EQ(list[0].second, 2.0);
        seen.insert(list[0].first);
    }
    // Over the 40 seeds both sends must turn up, which a fixed preference would fail.
    EXPECT_EQ(seen, (std::set<int> { kLockSend2, kLockSend3 }));
}

// The kick's send choice is drawn while its list is built, even though that list ends up empty.
// The number of draws is part of the behaviour, since an extra one would shift what later steps
// get from the same seed.
TEST(LfoMotion, NoEligibleGroupWritesNothingAndDrawsOnlyTheSendChoices)
{
    // The kick has hits and shows both sends, but its list is empty; every other group is silent.
    LockGenInputs in;
    in.seed = 99;
    in.play(kickTrack, 0, 4);
    in.show(kickTrack, { kLockSend2, kLockSend3, kLockPitch });
    in.show(snareTrack, { kLockDecay });
    auto context = in.context();

    addLfoMotion(*context, true);

    std::mt19937 reference(99);
    // Repeats the one send choice on a second engine with the same seed. If the next raw numbers
    // then agree, addLfoMotion used up exactly as much of the sequence.
    std::uniform_int_distribution<int>(0, 1)(reference);
    EXPECT_EQ(context->gen(), reference());
    EXPECT_EQ(in.out.differences(in.current), 0);
    for (const bool used : context->usedGroups)
        EXPECT_FALSE(used);
}

// The ride has hits and a visible Decay lane, so only its used flag keeps it out. That leaves the
// snare as the one group that can be chosen.
TEST(LfoMotion, UsedGroupsAndGroupsWithoutHitsAreNeverChosen)
{
    LockGenInputs in;
    in.play(snareTrack, 4, 8);
    in.play(rideTrack, 0, 2);
    in.showEverywhere({ kLockDecay });
    auto context = in.context();
    // Set after context() and before the call, as if an earlier step had already taken the ride's
    // group.
    context->usedGroups[8] = true;

    addLfoMotion(*context, false);

    EXPECT_TRUE(context->usedGroups[2]);
    for (int t = 0; t < kNumTracks; ++t)
        for (int s = 0; s < kNumSteps; ++s)
            if (t != snareTrack)
            {
                EXPECT_EQ(in.out.at(t, kLockDecay, s), 0) << t << " " << s;
            }
}

// The hit lies at step 37 and the next would be at 237, past the end of the pattern. The group
// still counts as taken, although no lock was written for it.
TEST(LfoMotion, AGroupWithOneHitIsMarkedUsedButGetsNothing)
{
    LockGenInputs in;
    in.play(rimTrack, 37, 200);
    in.show(rimTrack, { kLockPan, kLockDecay, kLockFilter, kLockPitch });
    auto context = in.context();

    addLfoMotion(*context, true);

    EXPECT_TRUE(context->usedGroups[1]);
    EXPECT_EQ(in.out.differences(in.current), 0);
}

// Both hats belong to group 4, so one curve must lock both tracks, though the Pan lane is
// requested through the closed hat. Steps without a hit must stay unlocked.
TEST(LfoMotion, PanLfoOnTheHatsStaysInItsRangeAtTheHits)
{
    for (const float tension : test::kLevels)
        for (uint32_t seed = 1; seed <= 25; ++seed)
        {
            SCOPED_TRACE(testing::Message() << "tension " << tension << " seed " << seed);
            LockGenInputs in;
            in.seed = seed;
            in.tension = tension;
            in.style = 2;
            in.play(hatTrack, 0, 2);
            in.play(openHatTrack, 1, 4);
            in.show(hatTrack, { kLockPan });
            auto context = in.context();
            // The same width as in the range test, taken from the context because that is where
            // the tension has been turned into a scale.
            const float width = context->tensionScale * 0.5f + 0.3f;

            addLfoMotion(*context, seed % 2 == 0);

            std::set<uint8_t> bytes;
            for (int t : { (int) hatTrack, (int) openHatTrack })
                for (int s = 0; s < kNumSteps; ++s)
                {
                    const uint8_t byte = in.out.at(t, kLockPan, s);
                    // Mirrors the two play calls above: closed hat on every second step from 0,
                    // open hat on every fourth from 1.
                    const bool hit = t == hatTrack ? s % 2 == 0 : s % 4 == 1;
                    if (! hit)
                    {
                        EXPECT_EQ(byte, 0) << t << " " << s;
                        continue;
                    }
                    // A hit whose pan falls in the centre must still carry a lock, so the centre
                    // may not be stored as 0.
                    ASSERT_NE(byte, 0) << t << " " << s;
                    // The extra 0.005 leaves room for the value having been rounded to a byte.
                    EXPECT_LE(std::abs(test::lockValue(in.out, t, kLockPan, s)), width + 0.005f);
                    bytes.insert(byte);
                }
            // At least two different bytes show that the pan really moves instead of sitting at
            // one value.
            EXPECT_GE(bytes.size(), 2u);
            EXPECT_TRUE(context->usedGroups[4]);
        }
}

// A relative curve is added to the track's base, so a lock reads 2 + y. At step 8 the cosine peaks
// at 5 and the lock is 7; at step 0 it is 0, and the step is left unlocked instead of being locked
// to the base.
TEST(LfoMotion, PitchLfoFromZeroLeavesNoLockWhereItRoundsToZero)
{
    LockGenInputs in;
    in.play(rimTrack, 0, 1, 16);
    in.show(rimTrack, { kLockPitch });
    // A base other than 0 makes it visible if the curve were written without adding it.
    in.base[rimTrack][kLockPitch] = 2.0f;
    auto context = in.context();
    const auto lfo = motion::makeLfoTemplate(kLockPitch, motion::lfoCosine, 1, true, 0.0f, 5.0f, 0.0f);

    ASSERT_TRUE(context->tryMotion(1, lfo));
    int unlocked = 0;
    for (int s = 0; s < 16; ++s)
    {
        const float y = lfo.curves[0].points[(size_t) s].y;
        if (y == 0.0f)
        {
            EXPECT_EQ(in.out.at(rimTrack, kLockPitch, s), 0) << s;
            ++unlocked;
        }
        else
        {
            EXPECT_EQ(test::lockValue(in.out, rimTrack, kLockPitch, s), 2.0f + y) << s;
        }
    }
    // Makes sure the unlocked branch was really taken.
    EXPECT_GT(unlocked, 0);

    // A pitch sweep that never leaves 0 writes only no-locks and is rejected.
    const auto flat = motion::makeLfoTemplate(kLockPitch, motion::lfoCosine, 1, true, 0.0f, 0.4f, 0.0f);
    EXPECT_FALSE(context->tryMotion(1, flat));
}

// Every step has a hit, so the locks trace the curve without gaps. Comparing step s with s + 64
// tells the lengths apart: a cycle that fits into four bars gives equal halves, while one spread
// over eight bars does not.
TEST(LfoMotion, LongMotionSpansTheWholeEightBarWindowOrRepeatsEveryFourBars)
{
    // Decay on the snare alone: the only candidate, so the motion's length shows in its period.
    int eight = 0;
    int four = 0;
    // Both lengths must appear among these seeds, so a change in the order of draws can alter the
    // counts but should not empty either one.
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        LockGenInputs in;
        in.seed = seed;
        in.play(snareTrack, 0, 1);
        in.show(snareTrack, { kLockDecay });
        auto context = in.context();
        addLfoMotion(*context, false);

        bool repeatsEveryFourBars = true;
        for (int s = 0; s < 64; ++s)
            repeatsEveryFourBars = repeatsEveryFourBars
                                   && in.out.at(snareTrack, kLockDecay, s) == in.out.at(snareTrack, kLockDecay, s + 64);
        (repeatsEveryFourBars ? four : eight) += 1;
    }
    EXPECT_GT(eight, 0);
    EXPECT_GT(four, 0);
}
} // namespace quillon
