/*
 * Tests the shared state that a lock-generator run works from, together with the table of track
 * groups it picks from. A context is built from the fixture's inputs: it turns density, tension
 * and style into levels, cuts the hits to the window and merges them per group. Later calls ask it
 * which parameters a group may use, scale motion templates, draw random numbers and write locks
 * into the fixture's output block. Groups are addressed by their index in the table throughout, so
 * 2 is the snare, 4 the two hats and 8 the ride. Random draws are compared with a second engine on
 * the same seed, which makes the number of outputs taken by each call part of the contract.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/GeneratorVocabulary.h"
#include "patterns/LockGenContext.h"
#include "patterns/LockGenFixtures.h"
#include "patterns/LockGroups.h"
#include "patterns/MotionFixtures.h"

namespace quillon
{
using test::factoryMotion;
using test::LockGenInputs;

namespace
{
using namespace locks;

// Builds a motion with a single curve. A point holds a step as x and a value as y; with relative
// set the value is an offset, otherwise it is the value itself.
motion::Template oneCurve(int param, bool relative, std::vector<motion::Point> points, int bars = 1)
{
    return { "Test", "Test", bars, { { param, relative, false, std::move(points) } } };
}

std::vector<float> yValues(const motion::Curve& curve)
{
    std::vector<float> ys;
    for (const auto& p : curve.points)
        ys.push_back(p.y);
    return ys;
}
} // namespace

TEST(LockGroups, TableHoldsTheGroupsWithTheirWeightsInOrder)
{
    struct Case
    {
        std::vector<int> tracks;
        double weight;
        double fillWeight;
    };
    // The row order fixes the group indexes that the other tests use. The second weight shifts the
    // balance for fills: the toms go from 1 to 2, while ride and cabasa drop from 2 to 1.
    const std::vector<Case> cases {
        { { kickTrack }, 0, 0 },
        { { rimTrack }, 2, 2 },
        { { snareTrack }, 4, 4 },
        { { clapTrack }, 3, 3 },
        { { hatTrack, openHatTrack }, 4, 3 },
        { { lowTomTrack }, 1, 2 },
        { { midTomTrack }, 1, 2 },
        { { highTomTrack }, 1, 2 },
        { { rideTrack }, 2, 1 },
        { { cabasaTrack }, 2, 1 },
    };

    const auto& groups = lockGroups();
    // Stops the test on a size mismatch, since the loop below indexes both lists by the expected
    // count.
    ASSERT_EQ(groups.size(), cases.size());
    for (size_t g = 0; g < cases.size(); ++g)
    {
        SCOPED_TRACE(g);
        EXPECT_EQ(groups[g].tracks, cases[g].tracks);
        EXPECT_EQ(groups[g].weight, cases[g].weight);
        EXPECT_EQ(groups[g].fillWeight, cases[g].fillWeight);
    }

    // CRASH is left out of every group, so no gesture can reach it.
    for (const auto& group : groups)
        EXPECT_EQ(std::count(group.tracks.begin(), group.tracks.end(), (int) crashTrack), 0);
    // Two calls give the same address, so the table is one lasting object and references into it
    // stay valid.
    EXPECT_EQ(&lockGroups(), &lockGroups());
}

TEST(LockGenContext, DerivesLevelsStyleAndBarsFromTheInputs)
{
    struct Case
    {
        float density;
        float tension;
        int style;
        int length;
        int d, t;
        float scale;
        int bars;
        int resolved;
        bool hipHop;
    };
    // Inputs of 0.24 and 0.26 fall on either side of the step from level 0 to 1, and values
    // outside 0 to 1 take the nearest end level. The scale is 0.5 plus 0.25 for each tension
    // level. Bars are whole 16-step bars with a minimum of one, so a length of 48 gives 3 while 8,
    // 0 and -16 give 1.
    const Case cases[] {
        { 0.0f, 0.0f, 0, 128, 0, 0, 0.5f, 8, 0, false },
        { 0.5f, 0.5f, 2, 64, 1, 1, 0.75f, 4, 2, false },
        { 0.5f, 1.0f, 1, 48, 1, 2, 1.0f, 3, 0, true }, // Hip-Hop below High on both: plain
        { 1.0f, 0.5f, 1, 32, 2, 1, 0.75f, 2, 0, true },
        { 1.0f, 1.0f, 1, 16, 2, 2, 1.0f, 1, 2, true }, // Hip-Hop at High on both: the techno gestures
        { 1.0f, 1.0f, 7, 8, 2, 2, 1.0f, 1, 0, false }, // an unknown style is plain; a part bar counts as one
        { 0.24f, 0.26f, 0, 0, 0, 1, 0.75f, 1, 0, false },
        { -3.0f, 9.0f, 0, -16, 0, 2, 1.0f, 1, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.density << " " << c.tension << " style " << c.style << " length "
                                        << c.length);
        LockGenInputs in;
        in.density = c.density;
        in.tension = c.tension;
        in.style = c.style;
        in.length = c.length;
        const auto context = in.context();
        EXPECT_EQ(context->densityLevel, c.d);
        EXPECT_EQ(context->tensionLevel, c.t);
        EXPECT_EQ(context->tensionScale, c.scale);
        EXPECT_EQ(context->bars, c.bars);
        EXPECT_EQ(context->resolvedStyle, c.resolved);
        // The Hip-Hop flag follows the requested style even where the resolved style has fallen
        // back to plain.
        EXPECT_EQ(context->isHipHop, c.hipHop);
        EXPECT_EQ(context->flavour, -1);
        for (const bool used : context->usedGroups)
            EXPECT_FALSE(used);
    }
}

TEST(LockGenContext, HitsAreCutToTheWindowSortedAndMergedPerGroup)
{
    LockGenInputs in;
    in.start = 16;
    in.length = 32;
    // The window is steps 16 to 47. Step 15 lies before it and 48 is the first step after it, so
    // both drop out, and the repeated 18 is kept once.
    in.hits[hatTrack] = { 40, 18, 18, 15, 48, 30 };
    in.hits[openHatTrack] = { 30, 22, 47, 100 };
    in.hits[crashTrack] = { 16 };
    const auto context = in.context();

    EXPECT_EQ(context->trackHitsInWindow(hatTrack), (std::vector<int> { 18, 30, 40 }));
    EXPECT_EQ(context->trackHitsInWindow(openHatTrack), (std::vector<int> { 22, 30, 47 }));
    EXPECT_TRUE(context->trackHitsInWindow(12).empty());
    EXPECT_TRUE(context->trackHitsInWindow(-1).empty());
    // Step 30 is played by both hats but appears once in the merged list.
    EXPECT_EQ(context->groupHits[4], (std::vector<int> { 18, 22, 30, 40, 47 }));
    // The end of the range is exclusive: 40 is a hit of the group but is not returned for 20 to
    // 40.
    EXPECT_EQ(context->groupHitsIn(4, 20, 40), (std::vector<int> { 22, 30 }));
    // The crash hit at 16 is inside the window, yet it must not surface in any group's list.
    for (size_t g = 0; g < context->groupHits.size(); ++g)
        if (g != 4)
        {
            EXPECT_TRUE(context->groupHits[g].empty()) << g;
        }

    // Where both hats play, the closed hat is the one that takes a group's lock.
    EXPECT_EQ(context->firstTrackWithHit(4, 30), hatTrack);
    EXPECT_EQ(context->firstTrackWithHit(4, 22), openHatTrack);
    EXPECT_EQ(context->firstTrackWithHit(4, 23), -1);
    EXPECT_EQ(context->firstTrackWithHit(2, 30), -1);
}

// A parameter is usable for a group when at least one of its tracks shows the lane and the
// parameter is not held. Indexes outside either table give false, so callers can ask without
// checking the range first.
TEST(LockGenContext, UsabilityFollowsTheLanesOfAnyTrackInTheGroupAndTheHeldFlags)
{
    struct Case
    {
        const char* name;
        int showTrack;
        int showParam;
        int heldParam;
        int param;
        int group;
        bool usable;
    };
    const Case cases[] {
        { "closed hat's lane serves the hat group", hatTrack, kLockPan, -1, kLockPan, 4, true },
        { "open hat's lane serves the hat group", openHatTrack, kLockPan, -1, kLockPan, 4, true },
        { "held whatever the lanes show", hatTrack, kLockPan, kLockPan, kLockPan, 4, false },
        { "another parameter held", hatTrack, kLockPan, kLockDecay, kLockPan, 4, true },
        { "not shown in the group", snareTrack, kLockPan, -1, kLockPan, 4, false },
        { "crash lanes serve no group", crashTrack, kLockPitch, -1, kLockPitch, 9, false },
        { "parameter past the table", hatTrack, kLockPan, -1, 15, 4, false },
        { "negative parameter", hatTrack, kLockPan, -1, -1, 4, false },
        { "group past the table", cabasaTrack, kLockPan, -1, kLockPan, 10, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LockGenInputs in;
        in.show(c.showTrack, { c.showParam });
        // A negative entry means nothing is held and must not be used as an index.
        if (c.heldParam >= 0)
            in.held[(size_t) c.heldParam] = true;
        EXPECT_EQ(in.context()->isUsable(c.param, c.group), c.usable);
    }
}

TEST(LockGenContext, TemplateIsUsableOnlyWhenEveryCurveIs)
{
    LockGenInputs in;
    in.show(snareTrack, { kLockPitch, kLockVolume });
    auto context = in.context();
    const auto& tapeStop = factoryMotion("Tape stop", 1); // Pitch and Volume
    const auto& stutter = factoryMotion("Stutter out", 1); // Volume
    const auto& fifths = factoryMotion("Fifths", 1); // Pitch
    const motion::Template noCurves { "Empty", "Test", 1, {} };

    EXPECT_TRUE(context->isUsable(tapeStop, 2));
    // A template without curves has nothing that could fail, so it passes even for the hat group,
    // which shows no lanes at all.
    EXPECT_TRUE(context->isUsable(noCurves, 2));
    EXPECT_TRUE(context->isUsable(noCurves, 4));
    EXPECT_FALSE(context->isUsable(tapeStop, 4));

    in.held[kLockVolume] = true;
    // A new context picks up the changed flag. Holding Volume rules out Tape stop although its
    // Pitch curve is still usable, because one blocked curve blocks the whole template.
    context = in.context();
    EXPECT_FALSE(context->isUsable(tapeStop, 2));
    EXPECT_FALSE(context->isUsable(stutter, 2));
    EXPECT_TRUE(context->isUsable(fifths, 2));
}

TEST(LockGenContext, SendParametersListSend3ThenSend2AndNeverSend1)
{
    struct Case
    {
        std::vector<int> shownOnRide;
        std::vector<int> heldParams;
        std::vector<int> sends;
    };
    // The result order is fixed, Send 3 first, whatever order the lanes were shown in. Holding
    // Send 3 leaves Send 2 alone in the list.
    const Case cases[] {
        { { kLockSend1, kLockSend2, kLockSend3 }, {}, { kLockSend3, kLockSend2 } },
        { { kLockSend2 }, {}, { kLockSend2 } },
        { { kLockSend3 }, {}, { kLockSend3 } },
        { { kLockSend1 }, {}, {} },
        { { kLockSend2, kLockSend3 }, { kLockSend3 }, { kLockSend2 } },
        { {}, {}, {} },
    };

    for (const auto& c : cases)
    {
        LockGenInputs in;
        for (const int p : c.shownOnRide)
            in.show(rideTrack, { p });
        for (const int p : c.heldParams)
            in.held[(size_t) p] = true;
        EXPECT_EQ(in.context()->sendParams(8), c.sends);
        // Group 2 has no lanes shown here, so sends on the ride do not leak into other groups.
        EXPECT_TRUE(in.context()->sendParams(2).empty());
    }
}

// Each value becomes neutral + (value - neutral) * factor. Decay has a neutral of 1, so 0.12 at
// factor 0.5 gives 1 - 0.88 * 0.5 = 0.56; a relative curve has 0 as its neutral. Values at or
// below -24 on Volume are exempt.
TEST(LockGenContext, ScaleTemplateMovesValuesAboutNeutral)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        motion::Template motion;
        float factor;
        std::vector<float> ys;
    };
    const std::vector<Case> cases {
        { "offsets scale about 0", oneCurve(kLockFilter, true, { { 0, 0.4f }, { 1, -0.2f } }), 0.5f, { 0.2f, -0.1f } },
        { "absolute values about the neutral value",
          oneCurve(kLockDecay, false, { { 0, 1.0f }, { 15, 0.12f } }),
          0.5f,
          { 1.0f, 0.56f } },
        { "absolute pan about the centre",
          oneCurve(kLockPan, false, { { 0, -1.0f }, { 15, 1.0f } }),
          0.75f,
          { -0.75f, 0.75f } },
        { "a full cut stays a cut",
          oneCurve(kLockVolume, true, { { 0, -24.0f }, { 1, -21.0f }, { 2, -30.0f } }),
          0.5f,
          { -24.0f, -10.5f, -30.0f } },
        { "points without a value stay without",
          oneCurve(kLockFilter, false, { { 0, nan }, { 1, 0.5f } }),
          0.5f,
          { nan, 0.25f } },
        { "pitch to whole semitones within a fifth",
          oneCurve(kLockPitch, true, { { 0, 3.0f }, { 1, -3.0f }, { 2, 7.0f }, { 3, -12.0f }, { 4, 12.0f } }),
          0.5f,
          { 2.0f, -2.0f, 4.0f, -6.0f, 6.0f } },
        { "factor 1 changes only pitch",
          oneCurve(kLockPitch, true, { { 0, 2.4f }, { 1, -12.0f }, { 2, 9.0f } }),
          1.0f,
          { 2.0f, -7.0f, 7.0f } },
        { "factor 1 keeps other curves",
          oneCurve(kLockFilter, false, { { 0, 0.33f }, { 1, -0.8f } }),
          1.0f,
          { 0.33f, -0.8f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto scaled = LockGenContext::scaleTemplate(c.motion, c.factor);
        ASSERT_EQ(scaled.curves.size(), 1u);
        const auto ys = yValues(scaled.curves[0]);
        ASSERT_EQ(ys.size(), c.ys.size());
        for (size_t i = 0; i < ys.size(); ++i)
        {
            // NaN marks a point without a value. It compares unequal even to itself, so it needs
            // its own check.
            if (std::isnan(c.ys[i]))
            {
                EXPECT_TRUE(std::isnan(ys[i])) << i;
            }
            else
                EXPECT_FLOAT_EQ(ys[i], c.ys[i]) << i;
        }
        EXPECT_EQ(scaled.name, c.motion.name);
        EXPECT_EQ(scaled.bars, c.motion.bars);
        EXPECT_EQ(scaled.curves[0].relative, c.motion.curves[0].relative);
    }
}

// Scaling -24 like other offsets would give -6 at factor 0.25 and turn a cut into a mere dip.
TEST(LockGenContext, ScaleTemplateKeepsSilenceAtEveryFactor)
{
    const auto& fall = factoryMotion("Tape stop", 1);
    for (const float factor : { 0.25f, 0.5f, 0.75f, 1.0f })
    {
        const auto scaled =
            LockGenContext::scaleTemplate(oneCurve(kLockVolume, true, { { 0, -24.0f }, { 1, -24.0f } }), factor);
        EXPECT_EQ(yValues(scaled.curves[0]), (std::vector<float> { -24.0f, -24.0f })) << factor;

        // Every curve of a factory fill scales, with its points in place.
        const auto fallScaled = LockGenContext::scaleTemplate(fall, factor);
        ASSERT_EQ(fallScaled.curves.size(), fall.curves.size());
        for (size_t c = 0; c < fall.curves.size(); ++c)
            for (size_t i = 0; i < fall.curves[c].points.size(); ++i)
                EXPECT_EQ(fallScaled.curves[c].points[i].x, fall.curves[c].points[i].x);
    }
}

TEST(LockGenContext, DrawsFollowTheEngineOutputsInOrder)
{
    LockGenInputs in;
    in.seed = 12345;
    auto context = in.context();
    std::mt19937 reference(12345);

    // The first output is the low half and the second the high half of a 64-bit number, which is
    // then divided by 2^64. Swapping the halves would change the results of all seeds.
    const double a = (double) reference();
    const double b = (double) reference();
    EXPECT_EQ(context->canonical(), (a + b * 4294967296.0) / 18446744073709551616.0);

    // A chance of 0 or 1 still takes its two outputs.
    EXPECT_FALSE(context->chance(0.0));
    EXPECT_TRUE(context->chance(1.0));
    // Two chance calls at two outputs each make four. Skipping the draw for certain outcomes would
    // shift all later random choices.
    reference.discard(4);
    EXPECT_EQ(context->gen(), reference());

    // Forward Fisher-Yates: position i swaps with i + k, k drawn in 0..n-1-i.
    std::vector<int> values { 1, 2, 3, 4, 5 };
    auto expected = values;
    context->shuffle(values);
    // The last position has nothing left to swap with and takes no draw. With five values, k is
    // drawn from 0..4 first and from 0..1 last.
    for (size_t i = 0; i + 1 < expected.size(); ++i)
    {
        const auto k = (size_t) std::uniform_int_distribution<int>(0, (int) (expected.size() - 1 - i))(reference);
        std::swap(expected[i], expected[i + k]);
    }
    EXPECT_EQ(values, expected);
    // Matching next outputs show that the shuffle consumed exactly as much of the engine as the
    // reference did.
    EXPECT_EQ(context->gen(), reference());
}

TEST(LockGenContext, WriteLockEncodesAndIgnoresCellsOutsideTheBlock)
{
    LockGenInputs in;
    auto context = in.context();
    context->writeLock(3, kLockPan, 127, -0.5f);
    context->writeLock(3, kLockPitch, 5, 30.0f);
    // Taken after the two valid writes, so the comparison at the end isolates the effect of the
    // rejected ones.
    const auto before = in.out;
    for (const auto& cell :
         { std::array<int, 3> { 12, 0, 0 }, { -1, 0, 0 }, { 0, 15, 0 }, { 0, -1, 0 }, { 0, 0, 128 }, { 0, 0, -1 } })
        context->writeLock(cell[0], cell[1], cell[2], 1.0f);

    EXPECT_EQ(in.out.at(3, kLockPan, 127), encodeLockValue(kLockPan, -0.5f));
    // A pitch of 30 is beyond what a byte can express and ends at the top byte instead of
    // wrapping.
    EXPECT_EQ(in.out.at(3, kLockPitch, 5), 255);
    EXPECT_EQ(in.out, before);
}

// A motion counts as moving when its hits receive at least two different bytes, with 0 for no lock
// being one of them. Otherwise the call returns false and leaves the output as it was. No lanes
// are shown in these inputs, so the call itself does not ask whether a lane is visible; callers
// have to check usability first.
TEST(LockGenContext, TryMotionKeepsOnlyMotionsThatMove)
{
    struct Case
    {
        const char* name;
        motion::Template motion;
        bool kept;
    };
    const std::vector<Case> cases {
        { "one constant value on every hit", oneCurve(kLockPan, false, { { 0, 0.5f } }), false },
        { "a value on some hits, none on others", oneCurve(kLockPitch, true, { { 0, 0 }, { 8, 5 } }), true },
        { "a ramp", oneCurve(kLockPan, false, { { 0, -1 }, { 15, 1 } }), true },
        { "nothing but no-locks", oneCurve(kLockPitch, true, { { 0, 0 } }), false },
        { "a curve the group cannot show still counts", oneCurve(kLockFilter, false, { { 0, -1 }, { 15, 1 } }), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LockGenInputs in;
        in.start = 16;
        in.length = 32;
        in.play(hatTrack, 0, 2);
        in.current.at(hatTrack, kLockPan, 3) = 77; // off the hits: never touched
        in.out = in.current;
        const auto before = in.out;
        auto context = in.context();

        EXPECT_EQ(context->tryMotion(4, c.motion), c.kept);
        if (! c.kept)
        {
            EXPECT_EQ(in.out, before);
            continue;
        }

        const auto& curve = c.motion.curves[0];
        for (int s = 0; s < kNumSteps; ++s)
        {
            const bool hit = s >= 16 && s < 48 && s % 2 == 0;
            // The curve starts at the window, not at step 0, and a one-bar curve repeats each 16
            // steps: steps 16 and 32 both read position 0.
            const uint8_t expected = hit ? curve.lockValueAt((s - 16) % 16, in.base[hatTrack][(size_t) curve.param])
                                         : before.at(hatTrack, curve.param, s);
            EXPECT_EQ(in.out.at(hatTrack, curve.param, s), expected) << s;
        }
        EXPECT_EQ(in.out.at(hatTrack, kLockPan, 3), 77);
    }
}

TEST(LockGenContext, TryMotionNeedsTwoBytesSoASingleHitNeverMoves)
{
    LockGenInputs in;
    // The spacing of 200 runs past the end of the block, leaving a single hit at step 20.
    in.play(rimTrack, 20, 200);
    auto context = in.context();
    // The ramp would give different bytes on two or more hits, but one hit can only receive one
    // byte.
    EXPECT_FALSE(context->tryMotion(1, oneCurve(kLockPan, false, { { 0, -1 }, { 15, 1 } })));
    EXPECT_EQ(in.out.differences(in.current), 0);
}
} // namespace quillon
