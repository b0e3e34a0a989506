#include <gtest/gtest.h>

#include "engine/mix/MasterBus.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using quillon::MasterBus;

namespace
{
constexpr double rate = 48000.0;
constexpr int latency = MasterBus::latencySamples;
constexpr double twoPi = 6.283185307179586;

struct Settings
{
    float low = 0.0f, mid = 0.0f, high = 0.0f, punch = 0.0f, volume = 0.0f;
};

struct Stereo
{
    std::vector<float> left, right;
    int size() const { return (int) left.size(); }
};

Stereo sine(double hz, int numSamples, float amplitude)
{
    Stereo s { std::vector<float>((size_t) numSamples), std::vector<float>((size_t) numSamples) };
    for (int i = 0; i < numSamples; ++i)
    {
        s.left[(size_t) i] = amplitude * (float) std::sin(twoPi * hz * i / rate);
        s.right[(size_t) i] = amplitude * (float) std::cos(twoPi * hz * i / rate);
    }
    return s;
}

Stereo noise(int numSamples, float amplitude, unsigned seed = 7)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    Stereo s { std::vector<float>((size_t) numSamples), std::vector<float>((size_t) numSamples) };
    for (int i = 0; i < numSamples; ++i)
    {
        s.left[(size_t) i] = dist(rng);
        s.right[(size_t) i] = dist(rng);
    }
    return s;
}

// Runs the signal through the bus in host-sized blocks, in place.
void run(MasterBus& bus, Stereo& s, const Settings& v, int blockSize = 512)
{
    for (int start = 0; start < s.size(); start += blockSize)
    {
        const int n = std::min(blockSize, s.size() - start);
        bus.process(s.left.data() + start, s.right.data() + start, n, v.low, v.mid, v.high, v.punch, v.volume);
    }
}

Stereo processed(Stereo s, const Settings& v, double sampleRate = rate, int blockSize = 512,
                 bool avx2 = quillon::cpuRunsAvx2)
{
    MasterBus bus;
    bus.prepare(sampleRate);
    bus.avx2 = avx2;
    run(bus, s, v, blockSize);
    return s;
}

double rms(const std::vector<float>& x, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];
    return std::sqrt(sum / (to - from));
}

// Level of the component at `hz` over whole cycles, by correlation.
double componentLevel(const std::vector<float>& x, double hz, int from, int to)
{
    double re = 0.0, im = 0.0;
    for (int i = from; i < to; ++i)
    {
        re += x[(size_t) i] * std::cos(twoPi * hz * i / rate);
        im += x[(size_t) i] * std::sin(twoPi * hz * i / rate);
    }
    return 2.0 * std::hypot(re, im) / (to - from);
}

double dB(double ratio) { return 20.0 * std::log10(ratio); }

uint32_t floatBits(float x)
{
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

bool allFinite(const Stereo& s)
{
    const auto finite = [](float x) { return std::isfinite(x); };
    return std::all_of(s.left.begin(), s.left.end(), finite) && std::all_of(s.right.begin(), s.right.end(), finite);
}
} // namespace

TEST(MasterBus, FlatSettingsDelayAndSaturateOnly)
{
    // With flat gains and no punch the bus is the look-ahead delay and the soft saturation.
    const auto in = noise(4000, 1.0f);
    const auto out = processed(in, {});

    for (int i = 0; i < in.size(); ++i)
    {
        const float expectedL = i < latency ? 0.0f : std::tanh(1.5f * in.left[(size_t) (i - latency)]) / 1.5f;
        const float expectedR = i < latency ? 0.0f : std::tanh(1.5f * in.right[(size_t) (i - latency)]) / 1.5f;
        ASSERT_NEAR(out.left[(size_t) i], expectedL, 1e-6f) << i;
        ASSERT_NEAR(out.right[(size_t) i], expectedR, 1e-6f) << i;
    }
}

TEST(MasterBus, QuietSignalsPassAtUnityWithoutPunchAndGainMakeUpWithIt)
{
    // Below -8 dBFS the compressor does nothing; punch v adds a fixed make-up of 1 + 0.6 v^2.
    struct Case
    {
        float punch;
        double gain;
    };
    const Case cases[] = { { 0.0f, 1.0 }, { 0.5f, 1.15 }, { 0.75f, 1.3375 }, { 1.0f, 1.6 } };

    const auto in = noise(2048, 0.001f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.punch);
        const auto out = processed(in, { 0, 0, 0, c.punch, 0 });
        for (int i = latency; i < in.size(); ++i)
        {
            ASSERT_NEAR(out.left[(size_t) i], c.gain * in.left[(size_t) (i - latency)], 1e-7);
            ASSERT_NEAR(out.right[(size_t) i], c.gain * in.right[(size_t) (i - latency)], 1e-7);
        }
    }
}

TEST(MasterBus, EachEqualiserBandMovesItsOwnBand)
{
    struct Case
    {
        const char* what;
        Settings settings;
        double hz, minDb, maxDb; // in the band
        std::vector<double> untouchedHz; // within 0.05 dB of flat
    };
    const Case cases[] = {
        { "low shelf up", { 6, 0, 0 }, 30, 5.8, 6.1, { 1000, 16000 } },
        { "low shelf down", { -9, 0, 0 }, 30, -9.1, -8.8, { 1000, 16000 } },
        { "mid bell up", { 0, 6, 0 }, 1000, 5.9, 6.1, { 30, 16000 } },
        { "mid bell down", { 0, -9, 0 }, 1000, -9.1, -8.9, { 30, 16000 } },
        { "high shelf up", { 0, 0, 6 }, 16000, 5.8, 6.1, { 30, 1000 } },
        { "high shelf down", { 0, 0, -9 }, 16000, -9.1, -8.8, { 30, 1000 } },
    };

    // After half a second the gains have landed; measure whole cycles of the second half.
    const int n = (int) rate, from = n / 2;
    const auto gainAt = [&](const Settings& s, double hz) {
        const auto flat = processed(sine(hz, n, 0.01f), {});
        const auto eq = processed(sine(hz, n, 0.01f), s);
        return dB(rms(eq.left, from, n) / rms(flat.left, from, n));
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const double inBand = gainAt(c.settings, c.hz);
        EXPECT_GE(inBand, c.minDb);
        EXPECT_LE(inBand, c.maxDb);
        for (double hz : c.untouchedHz)
            EXPECT_NEAR(gainAt(c.settings, hz), 0.0, 0.05) << hz << " Hz";
    }
}

TEST(MasterBus, GainsGlideToTheirTargetsAndABandBackAtZeroIsBypassed)
{
    MasterBus bus;
    bus.prepare(rate);
    auto block = sine(1000, 32, 0.01f);
    const Settings up { 0, 6, 0 };

    bus.process(block.left.data(), block.right.data(), 32, up.low, up.mid, up.high, 0, 0);
    const double smoothing = std::exp(-32.0 / (0.02 * rate));
    EXPECT_NEAR(bus.getCurrentGain(MasterBus::mid), 6.0 * (1.0 - smoothing), 1e-9); // one step of the glide
    EXPECT_EQ(bus.getCurrentGain(MasterBus::low), 0.0);

    // Moving once per 32 samples, it lands exactly on the target within a quarter of a second.
    double previous = bus.getCurrentGain(MasterBus::mid);
    for (int b = 0; b < 375 && bus.getCurrentGain(MasterBus::mid) != 6.0; ++b)
    {
        bus.process(block.left.data(), block.right.data(), 32, up.low, up.mid, up.high, 0, 0);
        EXPECT_GT(bus.getCurrentGain(MasterBus::mid), previous);
        previous = bus.getCurrentGain(MasterBus::mid);
    }
    EXPECT_EQ(bus.getCurrentGain(MasterBus::mid), 6.0);

    // Back to flat: once the gain has landed on 0 dB the output is the flat bus's, bit for bit.
    MasterBus eqThenFlat, alwaysFlat;
    eqThenFlat.prepare(rate);
    alwaysFlat.prepare(rate);
    auto a = sine(440, 48000, 0.01f);
    auto b = a;
    Stereo firstHalfA { { a.left.begin(), a.left.begin() + 24000 }, { a.right.begin(), a.right.begin() + 24000 } };
    Stereo secondHalfA { { a.left.begin() + 24000, a.left.end() }, { a.right.begin() + 24000, a.right.end() } };
    run(eqThenFlat, firstHalfA, up);
    run(eqThenFlat, secondHalfA, {});
    run(alwaysFlat, b, {});
    EXPECT_EQ(eqThenFlat.getCurrentGain(MasterBus::mid), 0.0);
    for (int i = 40000; i < 48000; ++i)
        ASSERT_EQ(secondHalfA.left[(size_t) (i - 24000)], b.left[(size_t) i]) << i;
}

TEST(MasterBus, CompressorLooksAheadAndReducesALoudBurst)
{
    // Silence, then a square wave at 0.9 (its peak never drops), then silence; full punch.
    const int gap = 4800, burst = 9600, tail = 24000;
    Stereo in { std::vector<float>((size_t) (gap + burst + tail)), {} };
    for (int i = gap; i < gap + burst; ++i)
        in.left[(size_t) i] = ((i / 24) % 2 == 0) ? 0.9f : -0.9f;
    in.right = in.left;

    MasterBus bus;
    bus.prepare(rate);
    auto out = in;
    const Settings full { 0, 0, 0, 1.0f, 0 };
    run(bus, out, full);

    // Nothing comes out before the burst's delayed start.
    for (int i = 0; i < gap + latency; ++i)
        ASSERT_EQ(out.left[(size_t) i], 0.0f) << i;

    // The gain that a sample got, undoing make-up gain and saturation: out = tanh(1.5 x 1.6 g x) / 1.5.
    const auto gainOf = [&](int i) { return std::atanh(1.5 * std::abs(out.left[(size_t) i])) / (1.5 * 1.6 * 0.9); };

    // The envelope heard the burst 63 samples early: its first sample out is already turned down.
    EXPECT_LT(gainOf(gap + latency), 0.9);
    EXPECT_GT(gainOf(gap + latency), 0.7);

    // Held long enough, the gain settles at (threshold / peak)^(1 - 1 / (6 punch + 1)); it starts
    // to rise again 63 samples before the burst's end comes out.
    const double settled = std::pow(0.39810717 / 0.9, 1.0 - 1.0 / 7.0);
    EXPECT_NEAR(gainOf(gap + burst - 1), settled, 1e-4);
    EXPECT_GT(gainOf(gap + burst + latency - 1), settled + 0.005);

    // Within the half second after the burst the gain recovers.
    EXPECT_GT(bus.getEnvelope(), 0.99f);
    EXPECT_TRUE(allFinite(out));
}

TEST(MasterBus, CompressorAndSaturationGiveWhatSampleBySampleLibraryMathsGives)
{
    // The plainest form of the delay, the compressor and the saturation: one sample at a time,
    // std::pow and std::tanh. The bus works in chunks and several samples at a time, in either
    // build; its output must stay the same to the bit, whatever the host's block size.
    const auto plain = [](Stereo s, float punch, float volumeDb) {
        const float v = std::min(punch, 1.0f);
        const float outputGain = volumeDb > -100.0f ? std::pow(10.0f, volumeDb / 20.0f) / 1.5f : 0.0f;
        const float exponent = 1.0f - 1.0f / (6.0f * v + 1.0f);
        const float attack = (float) std::exp(-1.0 / (0.003 * rate));
        const float release = (float) std::exp(-1.0 / (0.06 * rate));
        std::vector<float> delayLeft(64), delayRight(64);
        float envelope = 1.0f;
        for (int i = 0, w = 0; i < s.size(); ++i)
        {
            delayLeft[(size_t) w] = s.left[(size_t) i];
            delayRight[(size_t) w] = s.right[(size_t) i];
            const float peak = std::max(std::abs(s.left[(size_t) i]), std::abs(s.right[(size_t) i]));
            const float target = peak <= 0.39810717f ? 1.0f : std::pow(0.39810717f / peak, exponent);
            envelope = target + (envelope - target) * (envelope > target ? attack : release);
            w = (w + 1) % 64;
            const float gain = (1.0f - v) + envelope * ((1.0f + 0.6f * v) * v);
            s.left[(size_t) i] = std::tanh(1.5f * delayLeft[(size_t) w] * gain) * outputGain;
            s.right[(size_t) i] = std::tanh(1.5f * delayRight[(size_t) w] * gain) * outputGain;
        }
        return s;
    };

    // Loud noise with bursts far into the saturation, and a few samples of 30 and more.
    auto in = noise(6000, 1.2f, 3);
    for (int i = 0; i < in.size(); ++i)
        if ((i / 700) % 3 == 0)
            in.left[(size_t) i] *= 8.0f;
    in.right[4000] = 40.0f;
    in.left[4100] = -25.0f;

    struct Case
    {
        float punch, volume;
        int blockSize;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 512 }, { 0.3f, -6.0f, 37 }, { 1.0f, 3.0f, 1 }, { 0.75f, 0.0f, 128 }, { 1.0f, -120.0f, 33 }
    };
    for (const auto& c : cases)
        for (const bool avx2 : { false, quillon::cpuRunsAvx2 })
        {
            SCOPED_TRACE(testing::Message()
                         << "punch " << c.punch << ", block " << c.blockSize << (avx2 ? ", AVX2" : ""));
            const auto expected = plain(in, c.punch, c.volume);
            const auto out = processed(in, { 0, 0, 0, c.punch, c.volume }, rate, c.blockSize, avx2);
            for (int i = 0; i < in.size(); ++i)
            {
                ASSERT_EQ(out.left[(size_t) i], expected.left[(size_t) i]) << i;
                ASSERT_EQ(out.right[(size_t) i], expected.right[(size_t) i]) << i;
            }
        }
}

// Where the processor has AVX2 the bus runs a build of its loops for it: that build must give the
// plain build's values to the bit (a fused multiply-add, for one, would not), with any set of bands
// on, gains gliding in and out (so that bands join and leave the cascade), blocks of any length.
TEST(MasterBus, TheAvx2BuildGivesThePlainBuildsValues)
{
#ifdef __FMA__
    FAIL() << "built with fused multiply-adds: the builds would round differently";
#endif
    if (! quillon::cpuRunsAvx2)
        GTEST_SKIP() << "this processor has no AVX2";

    auto in = noise(48000, 1.5f, 11);
    for (int i = 0; i < in.size(); ++i)
        if ((i / 900) % 4 == 1)
            in.right[(size_t) i] *= 6.0f; // far into the compressor and the saturation
    in.left[20000] = 1e30f;
    in.left[20001] = -0.0f;

    const int blockSizes[] = { 1, 5, 31, 32, 33, 100, 128, 512 };
    for (int bands = 1; bands < 8; ++bands)
        for (const int blockSize : blockSizes)
        {
            SCOPED_TRACE(testing::Message() << "bands " << bands << ", block " << blockSize);
            const auto gain = [&](int band, float db) { return (bands & (1 << band)) != 0 ? db : 0.0f; };
            // On, moved, and back to flat: each band glides and lands, then leaves the cascade.
            const Settings steps[] = { { gain(0, 9.0f), gain(1, -7.5f), gain(2, 4.0f), 0.8f, 0.0f },
                                       { gain(0, -3.0f), gain(1, 12.0f), gain(2, -9.0f), 0.3f, -4.0f },
                                       { gain(0, 0.0f), gain(1, 2.0f), gain(2, 0.0f), 1.0f, 3.0f },
                                       { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } };
            MasterBus buses[2];
            Stereo out[2] { in, in };
            for (int build = 0; build < 2; ++build)
            {
                buses[build].prepare(rate);
                buses[build].avx2 = build == 1;
                int start = 0;
                for (const auto& v : steps)
                {
                    Stereo part { { out[build].left.begin() + start, out[build].left.begin() + start + 12000 },
                                  { out[build].right.begin() + start, out[build].right.begin() + start + 12000 } };
                    run(buses[build], part, v, blockSize);
                    std::copy(part.left.begin(), part.left.end(), out[build].left.begin() + start);
                    std::copy(part.right.begin(), part.right.end(), out[build].right.begin() + start);
                    start += 12000;
                }
            }
            for (int i = 0; i < in.size(); ++i)
            {
                ASSERT_EQ(floatBits(out[1].left[(size_t) i]), floatBits(out[0].left[(size_t) i])) << "left " << i;
                ASSERT_EQ(floatBits(out[1].right[(size_t) i]), floatBits(out[0].right[(size_t) i])) << "right " << i;
            }
        }
}

// A block of exact silence into a bus with nothing left in it is left alone: the output is what
// the whole work gives, bit for bit, through tails, gliding gains, -0 and settings moved in silence.
TEST(MasterBus, SilenceAfterEverythingHasLeftTheBusIsLeftAloneAndSoundsTheSame)
{
    struct Segment
    {
        float seconds;
        bool sound;
        Settings settings;
    };
    struct Case
    {
        const char* name;
        std::vector<Segment> segments;
    };
    const Settings flat {}, punchy { 0.0f, 0.0f, 0.0f, 0.9f, -2.0f }, shaped { 6.0f, -4.0f, 3.0f, 0.5f, 0.0f };
    const Case cases[] = {
        { "flat", { { 0.5f, true, flat }, { 2.0f, false, flat }, { 0.2f, true, flat }, { 1.0f, false, flat } } },
        { "punch and volume moved in silence",
          { { 0.5f, true, punchy }, { 2.0f, false, punchy }, { 1.0f, false, flat }, { 0.2f, true, flat } } },
        { "equaliser on, moved in silence, then flat",
          { { 0.5f, true, shaped },
            { 3.0f, false, shaped },
            { 2.0f, false, punchy },
            { 0.3f, true, shaped },
            { 3.0f, false, flat } } },
    };
    for (const auto& c : cases)
        for (const int blockSize : { 64, 256, 500 })
        {
            SCOPED_TRACE(testing::Message() << c.name << ", block " << blockSize);
            Stereo out[2];
            MasterBus buses[2];
            for (int resting = 0; resting < 2; ++resting)
            {
                auto& bus = buses[resting];
                bus.prepare(rate);
                bus.restOnSilence = resting == 1;
                unsigned seed = 3;
                for (const auto& segment : c.segments)
                {
                    const int n = (int) (segment.seconds * rate);
                    auto part = segment.sound
                                    ? noise(n, 2.0f, seed++)
                                    : Stereo { std::vector<float>((size_t) n), std::vector<float>((size_t) n) };
                    if (! segment.sound)
                        part.left[(size_t) n / 2] = -0.0f;
                    run(bus, part, segment.settings, blockSize);
                    out[resting].left.insert(out[resting].left.end(), part.left.begin(), part.left.end());
                    out[resting].right.insert(out[resting].right.end(), part.right.begin(), part.right.end());
                }
            }
            EXPECT_EQ(buses[0].blocksRested, 0);
            EXPECT_GT(buses[1].blocksRested, 0) << "never rested";
            ASSERT_EQ(out[0].size(), out[1].size());
            for (int i = 0; i < out[0].size(); ++i)
            {
                ASSERT_EQ(floatBits(out[1].left[(size_t) i]), floatBits(out[0].left[(size_t) i])) << "left " << i;
                ASSERT_EQ(floatBits(out[1].right[(size_t) i]), floatBits(out[0].right[(size_t) i])) << "right " << i;
            }
        }
}

// The bus works while anything is left to come out: the look-ahead's last samples, the compressor
// letting go; only then does silence cost nothing.
TEST(MasterBus, RestsOnlyOnceTheTailHasLeft)
{
    MasterBus bus;
    bus.prepare(rate);
    auto burst = noise(4800, 2.0f);
    run(bus, burst, { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f }, 64);
    ASSERT_EQ(bus.blocksRested, 0);

    // The look-ahead still holds the burst's end: that block comes out sounding.
    Stereo block { std::vector<float>(64), std::vector<float>(64) };
    run(bus, block, { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f }, 64);
    EXPECT_EQ(bus.blocksRested, 0);
    EXPECT_GT(rms(block.left, 0, 64), 0.0);

    // Then silence, for as long as the compressor takes to let go (under a second), and rest.
    int rested = 0;
    for (int b = 0; b < (int) (1.0 * rate / 64); ++b)
    {
        std::fill(block.left.begin(), block.left.end(), 0.0f);
        std::fill(block.right.begin(), block.right.end(), 0.0f);
        const auto before = bus.blocksRested;
        run(bus, block, { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f }, 64);
        EXPECT_EQ(rms(block.left, 0, 64), 0.0);
        rested += (int) (bus.blocksRested - before);
    }
    EXPECT_GT(rested, 0);
    EXPECT_GT(bus.getEnvelope(), 0.999f) << "rested before the compressor let go";
}

TEST(MasterBus, SaturationAddsHarmonicsToLoudSignalsOnly)
{
    struct Case
    {
        float amplitude;
        double minThirdDb, maxThirdDb; // third harmonic relative to the fundamental
    };
    const Case cases[] = { { 0.9f, -30.0, -10.0 }, { 0.01f, -200.0, -80.0 } };

    const int n = 48000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.amplitude);
        const auto in = sine(100, n, c.amplitude);
        const auto out = processed(in, {});
        const double fundamental = componentLevel(out.left, 100, latency, latency + 48000 - 480);
        const double third = componentLevel(out.left, 300, latency, latency + 48000 - 480);
        const double thirdDb = dB(third / fundamental);
        EXPECT_GE(thirdDb, c.minThirdDb);
        EXPECT_LE(thirdDb, c.maxThirdDb);
        EXPECT_LT(dB(componentLevel(in.left, 300, 0, 47520) / componentLevel(in.left, 100, 0, 47520)), -100.0);
    }
}

TEST(MasterBus, VolumeScalesTheOutputAndSilencesAtMinus100Db)
{
    struct Case
    {
        float volume;
        double gain;
    };
    const Case cases[] = {
        { 0.0f, 1.0 },         { -6.0f, 0.50118723 },
        { 6.0f, 1.99526231 },  { -20.0f, 0.1 },
        { -99.9f, 1.0116e-5 }, { -100.0f, 0.0 },
        { -150.0f, 0.0 },      { std::numeric_limits<float>::quiet_NaN(), 0.0 },
    };

    const auto in = noise(2000, 0.8f);
    const auto reference = processed(in, { 2, -3, 1, 0.5f, 0 });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.volume);
        const auto out = processed(in, { 2, -3, 1, 0.5f, c.volume });
        for (int i = 0; i < in.size(); ++i)
            ASSERT_NEAR(out.left[(size_t) i], c.gain * reference.left[(size_t) i], 1e-6 * std::max(1.0, c.gain)) << i;
        if (c.gain == 0.0)
        {
            EXPECT_TRUE(std::all_of(out.left.begin(), out.left.end(), [](float x) { return x == 0.0f; }));
        }
    }
}

TEST(MasterBus, RateNotPositiveCountsAs44100)
{
    // A gliding gain and a loud burst: smoothing, filters and envelope all depend on the rate.
    auto in = noise(6000, 0.2f);
    for (int i = 3000; i < 4000; ++i)
        in.left[(size_t) i] *= 5.0f;
    const Settings s { 4, -3, 6, 1.0f, -1 };
    const auto reference = processed(in, s, 44100.0);

    for (double r : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN() })
    {
        SCOPED_TRACE(r);
        MasterBus bus;
        bus.prepare(r);
        EXPECT_EQ(bus.getSampleRate(), 44100.0);
        auto out = in;
        run(bus, out, s);
        EXPECT_EQ(out.left, reference.left);
        EXPECT_EQ(out.right, reference.right);
    }
    EXPECT_NE(processed(in, s, 48000.0).left, reference.left);
}

TEST(MasterBus, NonFiniteInputCountsAsSilence)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto clean = noise(3000, 0.5f);
    auto dirty = clean;
    for (int i : { 0, 17, 500, 501, 2999 })
    {
        clean.left[(size_t) i] = clean.right[(size_t) i] = 0.0f;
        dirty.left[(size_t) i] = (i % 2 == 0) ? nan : inf;
        dirty.right[(size_t) i] = -inf;
    }

    const Settings s { 6, -6, 3, 0.75f, 0 }; // the filters would keep a NaN forever
    const auto fromClean = processed(clean, s);
    const auto fromDirty = processed(dirty, s);
    EXPECT_TRUE(allFinite(fromDirty));
    EXPECT_EQ(fromDirty.left, fromClean.left);
    EXPECT_EQ(fromDirty.right, fromClean.right);

    // Non-finite settings are taken as flat, no punch and silence rather than poisoning the output.
    const auto badSettings = processed(clean, { nan, inf, -inf, nan, 0 });
    EXPECT_EQ(badSettings.left, processed(clean, {}).left);
}

TEST(MasterBus, OutputStaysFiniteAndBoundedAtEveryRate)
{
    struct Case
    {
        double sampleRate;
        Settings settings;
    };
    const Case cases[] = {
        { 8000, { 9, 9, 9, 1, 6 } }, // the high shelf's corner lies above Nyquist here
        { 11025, { -9, 9, 9, 0, 6 } },     { 22050, { 9, -9, -9, 1, 6 } }, { 44100, { 9, 9, 9, 1, 6 } },
        { 96000, { -9, -9, 9, 0.5f, 6 } }, { 192000, { 9, 9, 9, 1, 6 } },
    };
    const auto in = noise(20000, 1000.0f);
    const float bound = std::pow(10.0f, 6.0f / 20.0f) / 1.5f + 1e-6f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sampleRate);
        const auto out = processed(in, c.settings, c.sampleRate, 256);
        ASSERT_TRUE(allFinite(out));
        for (float x : out.left)
        {
            ASSERT_LE(std::abs(x), bound);
        }
    }
}

TEST(MasterBus, OfflinePassIsALivePassFromSettledGainsShiftedBackByTheLatency)
{
    struct Case
    {
        int numSamples;
        Settings settings;
    };
    const Case cases[] = {
        { 10, { 3, 0, -2, 0.75f, 0 } }, // shorter than the latency: all of it comes from the tail
        { 63, { 0, 0, 0, 0.75f, -3 } }, { 64, { -9, 9, 0, 1, 0 } },
        { 1000, { 6, -6, 6, 0, 2 } },   { 48000, { 2, 4, -1, 0.75f, -1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.numSamples);
        auto in = noise(c.numSamples, 0.9f, (unsigned) c.numSamples);
        const auto& v = c.settings;

        // The live bus settles its gains on silence, which leaves its filters and delay empty.
        MasterBus live;
        live.prepare(rate);
        Stereo silence { std::vector<float>(48000), std::vector<float>(48000) };
        run(live, silence, v);
        Stereo padded = in;
        padded.left.resize((size_t) (c.numSamples + latency), 0.0f);
        padded.right.resize((size_t) (c.numSamples + latency), 0.0f);
        run(live, padded, v);

        auto offline = in;
        MasterBus::applyMasterToBuffer(offline.left.data(), offline.right.data(), c.numSamples, v.low, v.mid, v.high,
                                       v.punch, v.volume, rate);
        ASSERT_EQ(offline.size(), c.numSamples);
        for (int i = 0; i < c.numSamples; ++i)
        {
            ASSERT_NEAR(offline.left[(size_t) i], padded.left[(size_t) (i + latency)], 1e-7f) << i;
            ASSERT_NEAR(offline.right[(size_t) i], padded.right[(size_t) (i + latency)], 1e-7f) << i;
        }
    }
}

TEST(MasterBus, OfflinePassWithoutARateUses44100)
{
    auto a = noise(5000, 0.9f);
    auto b = a;
    MasterBus::applyMasterToBuffer(a.left.data(), a.right.data(), a.size(), 6, -3, 2, 1, 0, 0.0);
    MasterBus::applyMasterToBuffer(b.left.data(), b.right.data(), b.size(), 6, -3, 2, 1, 0, 44100.0);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

TEST(MasterBus, ProcessingAllocatesNothingAfterPrepare)
{
    MasterBus bus;
    bus.prepare(rate);
    auto s = noise(48000, 2.0f);
    s.left[100] = std::numeric_limits<float>::quiet_NaN();
    const Settings moves[] = { { 9, -9, 3, 1, 0 }, { 0, 0, 0, 0, -120 }, { -3, 6, -9, 0.5f, 6 } };

    quillon::test::ScopedAllocationCount allocations;
    for (const auto& v : moves)
        run(bus, s, v, 480);
    bus.process(s.left.data(), s.right.data(), 0, 1, 1, 1, 1, 0); // an empty block is fine too
    MasterBus::applyMasterToBuffer(s.left.data(), s.right.data(), s.size(), 3, 3, 3, 0.75f, 0, rate);
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_TRUE(allFinite(s));
}
