/*
 * Checks a sampled voice by the frames it adds to two output buffers, in periods of 32 frames.
 * Each test starts a player on a synthetic table, hands it to a voice together with a generation
 * number, then calls perform once per period. The same generation keeps the voice sounding, while
 * another one cuts it. The checks read the return value, the buffers and the player's position,
 * which carries over from one period to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/csound/opcodes/TrackVoice.h"

namespace
{
using quillon::dsp::SamplePlayer;
using quillon::dsp::TrackVoice;

// Control periods per second: 44100 / 32 = 1378.125.
constexpr double controlRate = 44100.0 / 32.0;

// A voice on a constant mono table (1.0 everywhere, long enough never to end here).
struct VoiceRig
{
    std::vector<double> table = std::vector<double>(100000, 1.0);
    TrackVoice voice;
    std::vector<double> amp = std::vector<double>(32, 0.5);
    std::vector<double> left = std::vector<double>(32, 0.0), right = std::vector<double>(32, 0.0);

    explicit VoiceRig(double speed = 1.0, double ratio = 1.0)
    {
        SamplePlayer player;
        player.start(table.data(), (int) table.size(), 1, 0.0, false, 0, (int) table.size());
        // The voice belongs to generation 3.0, so period(3.0) lets it play on and period(4.0) cuts
        // it.
        voice.start(player, speed, ratio, 3.0, controlRate);
    }

    bool period(double generation, double bend = 0.0)
    {
        std::fill(left.begin(), left.end(), 0.25); // what other voices of the track already added
        std::fill(right.begin(), right.end(), 0.25);
        return voice.perform(amp.data(), generation, bend, left.data(), right.data(), 32);
    }
};
} // namespace

TEST(TrackVoice, AddsItsSoundIntoTheTrackAndACutFadesItOutInThreeMilliseconds)
{
    VoiceRig rig;
    ASSERT_TRUE(rig.period(3.0));
    EXPECT_DOUBLE_EQ(rig.left[31], 0.25 + 0.5);
    EXPECT_DOUBLE_EQ(rig.right[0], 0.25 + 0.5);

    // The cut: a falling ramp without steps, silent after 3 ms of periods, then the voice ends.
    int periods = 0;
    double previous = rig.left[31] - 0.25;
    bool alive = true;
    // The limit of 100 periods ends the loop even if the fade never finishes.
    while (alive && periods < 100)
    {
        alive = rig.period(4.0);
        ++periods;
        for (int i = 0; i < 32; ++i)
        {
            const double mine = rig.left[(size_t) i] - 0.25;
            ASSERT_LE(mine, previous + 1e-12);
            // The steepest fall allowed is a straight ramp from 0.5 over 132.3 samples, about
            // 0.00378 a sample, plus one percent. A jump at the cut or at a period's edge would
            // exceed it.
            ASSERT_LT(previous - mine, 0.5 / (0.003 * 44100.0) * 1.01);
            previous = mine;
        }
    }
    EXPECT_FALSE(alive);
    // 0.003 * 1378.125 is about 4.13, so the fade ends within the fifth period.
    EXPECT_EQ(periods, (int) std::ceil(0.003 * controlRate));
    EXPECT_NEAR(rig.left[31], 0.25, 1e-12);
}

TEST(TrackVoice, ThePitchBendMovesTheSpeedWithinTheRangeTheTableIsReservedFor)
{
    struct Case
    {
        const char* name;
        double speed, ratio, bend, expectedFrames;
    };
    // The frames moved are 32 * speed * 2^bend, with the bend in octaves: -1.0 at a bend of -1.0
    // gives -16. The last two cases reach the limits: 2 * 2^5 = 64 is held to 8, giving 256
    // frames, and 0.5 / 64 is raised to 1/8, giving 4.
    const Case cases[] = {
        { "no bend", 1.0, 1.0, 0.0, 32.0 },
        { "an octave up", 1.0, 1.0, 1.0, 64.0 },
        { "an octave down, backwards", -1.0, 1.0, -1.0, -16.0 },
        { "never faster than eight times the sample's speed", 2.0, 2.0, 5.0, 256.0 },
        { "never slower than an eighth of it", 0.5, 0.5, -6.0, 4.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VoiceRig rig(c.speed, c.ratio);
        // Starting mid-table leaves room to move either way.
        rig.voice.player.position = 50000.0;
        rig.period(3.0, c.bend);
        EXPECT_NEAR(rig.voice.player.position - 50000.0, c.expectedFrames, 1e-9);
    }
}

// One gain for every frame of a period (an envelope that holds) sounds as the same gain given
// frame by frame, to the bit: whole frames, between frames, over the end of the sample, and cut.
TEST(TrackVoice, OneGainForAPeriodGivesWhatTheSameGainPerFrameGives)
{
    struct Case
    {
        const char* name;
        double first, speed;
        int cutFromPeriod;
    };
    // Eight periods are 256 frames, so starting at 1900 passes frame 2000 in the fourth period. A
    // cut period of 99 is never reached.
    const Case cases[] = {
        { "whole frames", 100.0, 1.0, 99 },
        { "between frames, slower", 100.5, 0.7, 99 },
        { "over the end of the sample", 1900.0, 1.0, 99 },
        { "cut while it sounds", 300.0, 1.0, 2 },
    };
    std::vector<double> table(2 * 2000);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = std::sin((double) i * 0.013) * 0.8 + 0.001 * (double) (i % 7);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SamplePlayer player;
        player.start(table.data(), 2000, 2, c.first, false, 0, 2000);
        TrackVoice perFrame, held;
        perFrame.start(player, c.speed, std::abs(c.speed), 3.0, controlRate);
        // Copying the started voice gives both the same state, so only the form of the gain
        // differs.
        held = perFrame;
        for (int p = 0; p < 8; ++p)
        {
            const double gain = 0.37 + 0.011 * p;
            const std::vector<double> gains(32, gain);
            std::vector<double> out[4];
            for (auto& o : out)
                o.assign(32, 0.125 - 0.002 * p);
            const double generation = p >= c.cutFromPeriod ? 4.0 : 3.0;
            // The loop goes on after a voice reports its end, so both forms must also agree from
            // then on.
            const bool aliveA = perFrame.perform(gains.data(), generation, 0.0, out[0].data(), out[1].data(), 32);
            const bool aliveB = held.perform(gain, generation, 0.0, out[2].data(), out[3].data(), 32);
            EXPECT_EQ(aliveA, aliveB) << "period " << p;
            for (size_t k = 0; k < 32; ++k)
            {
                ASSERT_EQ(out[0][k], out[2][k]) << "left, period " << p << " frame " << k;
                ASSERT_EQ(out[1][k], out[3][k]) << "right, period " << p << " frame " << k;
            }
        }
    }
}
