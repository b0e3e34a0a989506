/*
 * Checks how a motion template becomes locks in a step block. motion::apply takes a template, a
 * start step and the base values of one track and returns an edit; running the edit with a track
 * and selected steps writes their bytes, where 0 means no lock. motionOp does the same with bases
 * for several tracks, which readLockBases takes from the host parameters, so the bases have to be
 * read before the edit is made.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/parameters/ParameterLockBases.h"
#include "engine/parameters/Parameters.h"
#include "model/LockParameters.h"
#include "patterns/LockBaseValues.h"
#include "patterns/MotionApply.h"
#include "patterns/MotionFixtures.h"
#include "patterns/MotionOp.h"
#include "support/HostParameters.h"
#include "support/LockBlock.h"

namespace quillon
{
using test::factoryMotion;
using test::HostParameters;
using test::LockBlock;

namespace
{
using locks::encodeLockValue;
using locks::kLockFilter;
using locks::kLockPan;
using locks::kLockPitch;
using locks::kLockVolume;

// Both ends are included: stepRange(0, 15) is one bar of 16 steps.
std::vector<int> stepRange(int first, int last)
{
    std::vector<int> steps((size_t) (last - first + 1));
    std::iota(steps.begin(), steps.end(), first);
    return steps;
}

motion::BaseValues zeroBase() { return {}; }

} // namespace

TEST(MotionApply, Gate8thsSilencesTheOffPairsAndClearsTheOnPairs)
{
    LockBlock block;
    for (int s = 0; s < kNumSteps; ++s)
    {
        // Older locks show the difference between a step the edit clears and one it does not
        // touch.
        block.at(3, kLockVolume, s) = 200; // older Volume locks
        block.at(3, kLockPan, s) = 50; // another parameter
    }

    const auto after = block.applied(motion::apply(factoryMotion("Gate 8ths", 1), 0, zeroBase()), 3, stepRange(0, 15));

    for (int s = 0; s < 16; ++s)
    {
        // Pairs alternate: steps 0 and 1 are open, 2 and 3 closed. A closed step gets byte 1, the
        // lowest volume, while an open one goes from 200 back to 0, no lock.
        const bool closed = (s / 2) % 2 == 1;
        EXPECT_EQ(after.at(3, kLockVolume, s), closed ? 1 : 0) << "step " << s;
        EXPECT_EQ(after.at(3, kLockPan, s), 50) << "step " << s;
    }
    EXPECT_EQ(after.at(3, kLockVolume, 16), 200) << "unselected steps keep their locks";
    EXPECT_EQ(after.at(2, kLockVolume, 2), 0) << "other tracks are untouched";
}

TEST(MotionApply, StepsBeforeTheStartWrapIntoTheTemplate)
{
    LockBlock block;
    const auto after =
        block.applied(motion::apply(factoryMotion("Sweep L to R", 1), 16, zeroBase()), 0, stepRange(0, 31));

    EXPECT_EQ(after.at(0, kLockPan, 16), 1);
    EXPECT_EQ(after.at(0, kLockPan, 31), 255);
    // The template is 16 steps long and starts at 16, so step 0 has phase 0 again and step 3 the
    // phase of step 19. The sweep rises from -1 to 1 over 15 intervals: phase 3 gives -1 + 6 / 15
    // = -0.6. The expected value is snapped because a stored byte decodes onto the grid.
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ(after.at(0, kLockPan, k), after.at(0, kLockPan, 16 + k)) << "phase " << k;
        EXPECT_FLOAT_EQ(locks::decodeLockValue(kLockPan, after.at(0, kLockPan, 16 + k)),
                        locks::snapLockValue(kLockPan, -1.0f + 2.0f * (float) k / 15.0f))
            << "phase " << k;
    }
}

TEST(MotionApply, RelativeCurvesAddToTheBaseAndAbsoluteOnesIgnoreIt)
{
    motion::BaseValues base {};
    base[kLockPitch] = 3.0f;
    base[kLockFilter] = 0.9f;

    // The first flag of a curve makes it relative: pitch becomes 3 + 4 = 7, while the filter gives
    // -0.25 whatever its base of 0.9. A lone point at x 0 still applies at step 7.
    const motion::Template both { "Both",
                                  "USER",
                                  1,
                                  { { kLockPitch, true, false, { { 0, 4 } } },
                                    { kLockFilter, false, false, { { 0, -0.25f } } } } };
    const auto after = LockBlock().applied(motion::apply(both, 0, base), 5, { 7 });

    EXPECT_EQ(after.at(5, kLockPitch, 7), encodeLockValue(kLockPitch, 7.0f));
    EXPECT_EQ(after.at(5, kLockFilter, 7), encodeLockValue(kLockFilter, -0.25f));
}

TEST(MotionApply, OutOfRangeInputLeavesTheLaneAlone)
{
    LockBlock block;
    block.fill(9);

    // The variants are copies, so each breaks one thing and leaves gate as it was. Step 1 is a
    // closed step of this gate: if a bad input got through, its 9 could turn into 1.
    const auto& gate = factoryMotion("Gate 16ths", 1);
    motion::Template noCurves = gate;
    noCurves.curves.clear();
    motion::Template noBars = gate;
    noBars.bars = 0;
    motion::Template badParam = gate;
    badParam.curves[0].param = 15;

    struct Case
    {
        const char* what;
        motion::Template motion;
        int track;
        std::vector<int> steps;
    };
    const Case cases[] = {
        { "track 12", gate, 12, { 1, 3 } },
        { "negative track", gate, -1, { 1, 3 } },
        { "no steps", gate, 0, {} },
        { "steps outside 0..127", gate, 0, { -1, 128, 500 } },
        { "no curves", noCurves, 0, { 1, 3 } },
        { "zero bars", noBars, 0, { 1, 3 } },
        { "curve parameter 15", badParam, 0, { 1, 3 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ(block.applied(motion::apply(c.motion, 0, zeroBase()), c.track, c.steps), block) << c.what;
}

TEST(MotionApply, TheLaterOfTwoCurvesOnOneParameterWins)
{
    const motion::Template twice { "Twice",
                                   "USER",
                                   1,
                                   { { kLockPan, false, false, { { 0, -0.5f } } },
                                     { kLockPan, false, false, { { 0, 0.25f } } } } };
    // Both curves cover steps 0 and 9, so the second one's 0.25 must replace -0.5 on both.
    const auto after = LockBlock().applied(motion::apply(twice, 0, zeroBase()), 1, { 0, 9 });
    EXPECT_EQ(after.at(1, kLockPan, 0), encodeLockValue(kLockPan, 0.25f));
    EXPECT_EQ(after.at(1, kLockPan, 9), encodeLockValue(kLockPan, 0.25f));
}

TEST(MotionApply, TheEditOwnsItsTemplateAndGivesTheSameResultEachRun)
{
    motion::Template riser = factoryMotion("Riser", 4);
    const auto edit = motion::apply(riser, 0, zeroBase());
    // Changing the last point after apply must not reach the edit. An edit that only referred to
    // the template would end on -12 and not on byte 255, the top of the pitch range.
    riser.curves[0].points.back().y = -12.0f;

    const auto first = LockBlock().applied(edit, 0, stepRange(0, 63));
    const auto second = LockBlock().applied(edit, 0, stepRange(0, 63));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.at(0, kLockPitch, 63), 255);
}

TEST(MotionOp, ReadsEveryLockParameterFromTheTracksHostParameters)
{
    HostParameters host;
    auto& p = host.parameters;
    const int t = 4;
    HostParameters::set(p.pitch[t], 0.25f);
    HostParameters::set(p.djFilter[t], -0.5f);
    HostParameters::set(p.decay[t], 0.4f);
    HostParameters::set(p.crush[t], 0.3f);
    HostParameters::set(p.pan[t], -0.2f);
    HostParameters::set(p.volume[t], -6.0f);
    HostParameters::set(p.attack[t], 0.1f);
    HostParameters::set(p.resonance[t], 0.6f);
    HostParameters::set(p.drive[t], 0.7f);
    HostParameters::set(p.send1[t], 0.15f);
    HostParameters::set(p.send2[t], 0.25f);
    HostParameters::set(p.send3[t], 0.35f);

    const auto bases = readLockBases(p);
    // The order must follow the parameter indices. The host holds pitch in units of 12 semitones,
    // hence 0.25 * 12 = 3. Low, Mid and High read as 0.
    const float expected[kNumLockParameters] = { p.pitch[t]->get() * 12.0f,
                                                 p.djFilter[t]->get(),
                                                 p.decay[t]->get(),
                                                 p.crush[t]->get(),
                                                 p.pan[t]->get(),
                                                 p.volume[t]->get(),
                                                 p.attack[t]->get(),
                                                 p.resonance[t]->get(),
                                                 p.drive[t]->get(),
                                                 0.0f,
                                                 0.0f,
                                                 0.0f,
                                                 p.send1[t]->get(),
                                                 p.send2[t]->get(),
                                                 p.send3[t]->get() };
    for (int param = 0; param < kNumLockParameters; ++param)
        EXPECT_FLOAT_EQ(bases[(size_t) t][(size_t) param], expected[param]) << locks::lockParameter(param).name;

    // Comparing with get() alone would also pass if set had done nothing, so three values are
    // checked as plain numbers; the tolerance allows for rounding in the host parameter.
    EXPECT_NEAR(bases[(size_t) t][kLockPitch], 3.0f, 1e-4f);
    EXPECT_NEAR(bases[(size_t) t][kLockVolume], -6.0f, 1e-4f);
    EXPECT_NEAR(bases[(size_t) t][locks::kLockSend3], 0.35f, 1e-4f);
}

TEST(MotionOp, EachTrackUsesItsOwnValuesAsReadWhenTheEditWasMade)
{
    HostParameters host;
    auto& p = host.parameters;
    HostParameters::set(p.volume[2], 6.0f);
    HostParameters::set(p.volume[3], -3.0f);

    const auto edit = motionOp(factoryMotion("Accents", 1), 0, readLockBases(p));
    HostParameters::set(p.volume[3], 0.0f); // a knob moved after the edit was made

    LockBlock block;
    // One edit serves both tracks: the track number picks its row of bases.
    edit(block.lanes(), 2, stepRange(0, 15));
    edit(block.lanes(), 3, stepRange(0, 15));

    struct Case
    {
        int track, step, expected;
    };
    // An edit that read the knob when run would see 0 on track 3 and give -9 dB at step 1 in place
    // of -12.
    const Case cases[] = {
        { 2, 0, 0 }, // offset 0: no lock
        { 2, 1, encodeLockValue(kLockVolume, -3.0f) }, // +6 - 9
        { 2, 2, encodeLockValue(kLockVolume, 0.0f) }, // +6 - 6
        { 3, 1, encodeLockValue(kLockVolume, -12.0f) }, // -3 - 9, the value when the edit was made
        { 3, 2, encodeLockValue(kLockVolume, -9.0f) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(block.at(c.track, kLockVolume, c.step), c.expected) << "track " << c.track << " step " << c.step;
}

TEST(MotionOp, SkipsTrackTwelveAndStepsPastTheEnd)
{
    HostParameters host;
    LockBlock block;
    block.fill(42);
    const auto edit = motionOp(factoryMotion("Gate 16ths", 1), 0, readLockBases(host.parameters));

    EXPECT_EQ(block.applied(edit, 12, stepRange(0, 15)), block);

    const auto after = block.applied(edit, 0, { 1, 128, 129 });
    EXPECT_EQ(after.at(0, kLockVolume, 1), 1);
    // Steps end at 127. The count compares the result with the untouched block, so a write for 128
    // or 129 that landed in another lane would show up here.
    EXPECT_EQ(after.differences(block), 1);
}
} // namespace quillon
