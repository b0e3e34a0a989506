#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/ReverbTail.h"

using quillon::test::ReverbTail;

namespace
{
constexpr double rate = 44100.0;

// Gaussian noise decaying at `rt60`, independent per channel, with optional modes on both channels:
// `modes` sines spread over [lowHz, highHz), each `level` times the noise's deviation at the start,
// decaying at `modeRt60`.
struct Tail
{
    std::vector<float> left, right;

    Tail(double seconds, double rt60, int modes = 0, double lowHz = 0.0, double highHz = 0.0, double modeRt60 = 0.0,
         double level = 0.0)
    {
        std::mt19937 random(1234);
        std::normal_distribution<double> normal(0.0, 0.1);
        const auto frames = (std::size_t)(seconds * rate);
        for (std::size_t i = 0; i < frames; ++i)
        {
            const double envelope = std::pow(10.0, -3.0 * (double) i / rate / rt60);
            left.push_back((float) (normal(random) * envelope));
            right.push_back((float) (normal(random) * envelope));
        }
        for (int m = 0; m < modes; ++m)
        {
            const double hz = lowHz + (highHz - lowHz) * (m + 0.5) / modes;
            const double decayPerFrame = std::pow(10.0, -3.0 / (modeRt60 * rate));
            double amplitude = 0.1 * level;
            for (std::size_t i = 0; i < frames; ++i, amplitude *= decayPerFrame)
            {
                const auto v = (float) (amplitude * std::sin(2.0 * M_PI * hz * (double) i / rate + m));
                left[i] += v;
                right[i] += v;
            }
        }
    }
};
} // namespace

TEST(ReverbTail, DecayOfAnExponentialTailIsItsRt60)
{
    for (const double rt60 : { 0.4, 2.0, 8.0 })
    {
        SCOPED_TRACE(rt60);
        const Tail tail(rt60 * 0.8 + 0.2, rt60);
        EXPECT_NEAR(ReverbTail::decaySeconds(tail.left, tail.right, rate), rt60, rt60 * 0.04);
    }
}

TEST(ReverbTail, DecayIsZeroForARenderCutWhileStillLoudOrSilent)
{
    const Tail tooShort(0.5, 4.0);
    EXPECT_EQ(ReverbTail::decaySeconds(tooShort.left, tooShort.right, rate), 0.0);
    const std::vector<float> silence(44100, 0.0f);
    EXPECT_EQ(ReverbTail::decaySeconds(silence, silence, rate), 0.0);
}

TEST(ReverbTail, NoiseReadsAbout10DbAndLastingModesInTheBandStandOut)
{
    struct Case
    {
        const char* name;
        double lowHz, highHz, low, high;
    };
    const Case cases[] = {
        { "noise alone", 0.0, 0.0, 8.5, 11.5 },
        // Modes below the band count for nothing.
        { "modes below 1 kHz", 100.0, 900.0, 8.5, 11.5 },
        // Rings like those of a metallic tail: each a hundredth of the noise's power at the start,
        // lasting three times as long.
        { "modes in the band", 1100.0, 9900.0, 20.0, 100.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Tail tail(4.0, 2.0, c.highHz > 0.0 ? 60 : 0, c.lowHz, c.highHz, 6.0, 0.1);
        const double db = ReverbTail::tonalityDb(tail.left, tail.right, rate);
        EXPECT_GT(db, c.low);
        EXPECT_LT(db, c.high);
    }
}
