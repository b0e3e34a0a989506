#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/csound/opcodes/Lfos.h"

namespace
{
using quillon::dsp::Lfos;

// Eight LFOs with their settings in plain doubles the LFOs read through pointers, as they read
// the engine's channels.
struct LfoRig
{
    double settings[Lfos::count][Lfos::numSettings] {};
    const double* channel[Lfos::count][Lfos::numSettings];
    std::vector<double> modulation = std::vector<double>(16 * Lfos::targets, 0.0);
    std::vector<double> moved = std::vector<double>(16, 0.0);
    Lfos lfos;
    double tick = 0.0;

    LfoRig()
    {
        for (int l = 0; l < Lfos::count; ++l)
            for (int s = 0; s < Lfos::numSettings; ++s)
                channel[l][s] = &settings[l][s];
        lfos.start(44100.0 / 32.0);
    }

    void set(int lfo, double shape, double period, double depth, double track, double target)
    {
        const double values[] = { shape, period, depth, track, target };
        for (int s = 0; s < Lfos::numSettings; ++s)
            settings[lfo][s] = values[s];
    }

    // Calls at the same beat until the smoothing has settled.
    void settleAt(double beat)
    {
        for (int i = 0; i < 64; ++i)
        {
            lfos.perform(channel, beat, tick, modulation.data(), (int) modulation.size(), moved.data(),
                         (int) moved.size());
            tick += 4.0;
        }
    }

    double at(int track, int target) const { return modulation[(size_t) (track * Lfos::targets + target)]; }
};
} // namespace

TEST(Lfos, EachShapeGivesItsValueAtItsPhaseTimesDepthOnItsTracksTarget)
{
    struct Case
    {
        const char* name;
        double shape, beat, expected;
    };
    // Period 2 beats, depth 0.5: the value is half the shape's value at beat / 2.
    const Case cases[] = {
        { "sine at a quarter", 0, 0.5, 0.5 },        { "sine at three quarters", 0, 1.5, -0.5 },
        { "triangle at the start", 1, 0.0, -0.5 },   { "triangle at the middle", 1, 1.0, 0.5 },
        { "saw at a quarter", 2, 0.5, -0.25 },       { "saw at three quarters", 2, 1.5, 0.25 },
        { "square in the first half", 3, 0.4, 0.5 }, { "square in the second half", 3, 1.2, -0.5 },
        { "a later cycle wraps", 2, 6.5, -0.25 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LfoRig rig;
        rig.set(2, c.shape, 2.0, 0.5, 5, 4); // LFO 3 on track 5's pan
        rig.settleAt(c.beat);
        EXPECT_NEAR(rig.at(5, 4), c.expected, 1e-6);
        EXPECT_EQ(rig.moved[5], 1.0);
        for (int t = 0; t < 16; ++t)
            for (int g = 0; g < Lfos::targets; ++g)
                ASSERT_EQ(rig.at(t, g), t == 5 && g == 4 ? rig.at(5, 4) : 0.0) << t << " " << g;
    }
}

TEST(Lfos, TwoLfosOnOneTargetAddAndBadSettingsMoveNothing)
{
    LfoRig rig;
    rig.set(0, 3, 1.0, 0.25, 1, 0);
    rig.set(1, 3, 1.0, 0.5, 1, 0);
    rig.set(2, 3, 1.0, 0.5, 13, 0); // no such track
    rig.set(3, 3, 1.0, 0.5, 2, 11); // no such target
    rig.set(4, 3, 1.0, 0.0, 3, 0); // no depth
    rig.settleAt(0.25);
    EXPECT_NEAR(rig.at(1, 0), 0.75, 1e-6);
    EXPECT_EQ(rig.moved[2] + rig.moved[3] + rig.moved[13], 0.0);
}

TEST(Lfos, RandomHoldsAValuePerCycleAndSettingsAreReadEverySixteenthPeriod)
{
    LfoRig rig;
    rig.set(0, 4, 1.0, 1.0, 1, 4);
    std::set<double> values;
    for (int cycle = 0; cycle < 6; ++cycle)
    {
        rig.settleAt(cycle + 0.2);
        const double first = rig.at(1, 4);
        rig.settleAt(cycle + 0.8);
        EXPECT_NEAR(rig.at(1, 4), first, 1e-9);
        EXPECT_LE(std::abs(first), 1.0);
        values.insert(first);
    }
    EXPECT_GE(values.size(), 5u);

    // A depth change between reads takes effect only at the next sixteenth period.
    LfoRig late;
    late.set(0, 3, 1.0, 1.0, 1, 4);
    late.tick = 1.0;
    late.settleAt(0.25);
    late.settings[0][Lfos::depth] = 0.5;
    late.lfos.perform(late.channel, 0.25, 17.0, late.modulation.data(), (int) late.modulation.size(), late.moved.data(),
                      16);
    EXPECT_NEAR(late.at(1, 4), 1.0, 1e-6);
    late.tick = 32.0;
    late.settleAt(0.25);
    EXPECT_NEAR(late.at(1, 4), 0.5, 1e-6);
}

// The clock's test for every fourth (and the LFOs' for every sixteenth) period answers as fmod did,
// for whole counts of either sign, past 2^53 and past int64, halves, and counts that are no number.
TEST(Lfos, APeriodCountIsAMultipleExactlyWhereFmodLeavesNothing)
{
    const double counts[] = { 0.0,
                              -0.0,
                              1.0,
                              3.0,
                              4.0,
                              8.0,
                              15.0,
                              16.0,
                              -4.0,
                              -6.0,
                              -16.0,
                              4.5,
                              -8.25,
                              0.999999,
                              9007199254740992.0,
                              9007199254740996.0,
                              9007199254740994.0,
                              4.0e18,
                              4.0e18 + 2048.0,
                              1.0e19,
                              -1.0e19,
                              3.0e300,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN() };
    for (double count : counts)
        for (int n : { 4, 16 })
            EXPECT_EQ(quillon::dsp::periodMultipleOf(count, n), std::fmod(count, (double) n) == 0.0)
                << count << " by " << n;
}
