// The orchestra's sound, measured: one hit (or a short pattern) rendered through the real engine.
#include <gtest/gtest.h>

#include <cmath>

#include "support/OrchestraRender.h"

using quillon::test::OrchestraRender;
using quillon::test::Rendered;

namespace
{
constexpr int toneTable = 1; // track 0, layer 0
constexpr double toneHz = 441.0; // whole periods in every region used below

struct Sound : testing::Test
{
    OrchestraRender engine;

    void SetUp() override { ASSERT_TRUE(engine.started()); }

    // Tables are normalised when loaded: the tone plays at full scale.
    void loadTone(int frames = 11025, int channels = 2)
    {
        engine.loadTable(toneTable, channels, frames, [](int i, int) { return quillon::test::sineAt(toneHz, i); });
    }

    void loadNoise(int frames = 11025)
    {
        engine.loadTable(toneTable, 2, frames, [](int i, int c) {
            return 0.3f * (float) std::sin(i * 12.9898 + c * 78.233 + std::sin(i * 0.017) * 437.0);
        });
    }

    // One hit of track 0 and the following `seconds`.
    Rendered hit(double seconds, const std::vector<double>& locks = {})
    {
        engine.hit(0, toneTable, 0.25, 1.0, locks);
        return engine.render(seconds);
    }
};

// Share of a signal's energy that lies outside its fundamental, over whole periods from `from`.
double harmonicShare(const Rendered& r, double from, double)
{
    const double to = from + 80.0 / toneHz;
    return 1.0 - 2.0 * r.powerAt(toneHz, from, to) / r.energy(from, to);
}

double dB(double powerRatio) { return 10.0 * std::log10(powerRatio); }
} // namespace

TEST_F(Sound, PitchMovesTheCentroidAndAPitchLockOverridesIt)
{
    loadTone();
    struct Case
    {
        const char* name;
        double pitch;
        double lockOctaves;
        double expected;
    };
    const Case cases[] = {
        { "unchanged", 0.0, 0.0, 441.0 },
        { "200 %", 1.0, 0.0, 882.0 },
        { "50 %", -1.0, 0.0, 220.5 },
        { "+12 lock over 50 %", -1.0, 1.0, 882.0 },
        { "-12 lock over 200 %", 1.0, -1.0, 220.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.set("macroC1", c.pitch);
        std::vector<double> locks;
        if (c.lockOctaves != 0.0)
            locks = { c.lockOctaves + 2.0 };
        const auto r = hit(0.3, locks);
        EXPECT_NEAR(r.centroid(0.02, 0.1), c.expected, c.expected * 0.03);
    }
}

TEST_F(Sound, TheFilterTakesOutItsSideOfTheSpectrumAndResonanceLiftsItsCutoff)
{
    loadNoise();
    const auto dry = hit(0.3);
    const auto dryHigh = dry.highEnergy(0.02, 0.25);
    const auto dryLow = dry.powerAt(100.0, 0.02, 0.25) + dry.powerAt(150.0, 0.02, 0.25);

    engine.set("djfilter1", -0.5);
    const auto lowPass = hit(0.3);
    EXPECT_LT(lowPass.highEnergy(0.02, 0.25), dryHigh * 0.1);

    engine.set("djfilter1", 0.5);
    const auto highPass = hit(0.3);
    EXPECT_LT(highPass.powerAt(100.0, 0.02, 0.25) + highPass.powerAt(150.0, 0.02, 0.25), dryLow * 0.1);
    EXPECT_GT(highPass.highEnergy(0.02, 0.25), dryHigh * 0.5);

    // Resonance: more energy right at the low-pass cutoff (about 1 kHz at -0.45).
    engine.set("djfilter1", -0.45);
    engine.set("reso1", 0.0);
    const auto flat = hit(0.3);
    engine.set("reso1", 1.0);
    const auto resonant = hit(0.3);
    const auto cutoff = 20000.0 * std::pow(2.0, -0.45 * 9.6);
    EXPECT_GT(resonant.powerAt(cutoff, 0.02, 0.25), flat.powerAt(cutoff, 0.02, 0.25) * 2.0);
    EXPECT_TRUE(resonant.allFinite());
}

TEST_F(Sound, DecayShortensTheTailAndAttackSoftensTheOnset)
{
    struct Case
    {
        const char* name;
        const char* channel;
        double value;
        double from, to;
        double maxShareOfFull;
        double minShareOfFull;
    };
    const Case cases[] = {
        { "decay 0.3 silences the rest", "decay1", 0.3, 0.35, 0.9, 0.0, 0.0 },
        { "decay 0.6 bends the tail down", "decay1", 0.6, 0.3, 0.55, 0.3, 0.0 },
        { "decay 0.6 keeps the head", "decay1", 0.6, 0.0, 0.1, 1.1, 0.85 },
        { "attack 0.5 softens the first 20 ms", "attack1", 0.5, 0.0, 0.02, 0.2, 0.0 },
        { "attack 0.5 reaches full level later", "attack1", 0.5, 0.1, 0.3, 1.05, 0.95 },
    };
    loadTone(44100);
    const auto longHit = [this] {
        engine.hit(0, toneTable, 1.0);
        return engine.render(1.05);
    };
    const auto full = longHit();
    const auto sineSlope = (float) (2.0 * juce::MathConstants<double>::pi * toneHz / OrchestraRender::rate);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.set("decay1", 1.0);
        engine.set("attack1", 0.0);
        engine.set(c.channel, c.value);
        const auto r = longHit();
        const auto share = r.energy(c.from, c.to) / full.energy(c.from, c.to);
        EXPECT_LE(share, c.maxShareOfFull + 1e-6);
        EXPECT_GE(share, c.minShareOfFull);
        // However short, the note starts and ends without a click.
        EXPECT_LT(r.largestStep(), 1.25f * sineSlope);
    }
}

TEST_F(Sound, PanMovesEnergyBetweenTheChannels)
{
    loadTone();
    // Centre is unity on both sides; the far side falls along a quarter cosine.
    struct Case
    {
        double pan;
        double leftShare;
    };
    const Case cases[] = { { -1.0, 1.0 }, { -0.5, 2.0 / 3.0 }, { 0.0, 0.5 }, { 0.5, 1.0 / 3.0 }, { 1.0, 0.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pan);
        engine.set("pan1", c.pan);
        const auto r = hit(0.3);
        const auto left = r.channelEnergy(false, 0.02, 0.2), right = r.channelEnergy(true, 0.02, 0.2);
        EXPECT_NEAR(left / (left + right), c.leftShare, 0.05);
    }
}

TEST_F(Sound, DriveModesAndCrushAddHarmonics)
{
    loadTone();
    const auto dry = hit(0.3);
    EXPECT_LT(harmonicShare(dry, 0.02, 0.2), 0.001);

    struct Case
    {
        const char* name;
        const char* channel;
        double value;
        double driveMode;
        double minShare;
        bool evenHarmonics;
    };
    const Case cases[] = {
        { "tape", "pitch1", 0.8, 0.0, 0.01, false },
        { "tube", "pitch1", 0.8, 1.0, 0.01, true },
        { "fuzz", "pitch1", 0.8, 2.0, 0.05, false },
        { "crush", "crush1", 0.8, 0.0, 0.01, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.set("pitch1", 0.0);
        engine.set("crush1", 0.0);
        engine.set("driveMode1", c.driveMode);
        engine.set(c.channel, c.value);
        const auto r = hit(0.3);
        EXPECT_GT(harmonicShare(r, 0.02, 0.2), c.minShare);
        // A symmetric curve makes odd harmonics only; the tube's offset adds the second.
        const double from = 0.02, to = from + 80.0 / toneHz;
        const auto second = r.powerAt(2 * toneHz, from, to) / r.powerAt(toneHz, from, to);
        if (c.evenHarmonics)
            EXPECT_GT(second, 1e-3);
        else if (c.channel == std::string("pitch1"))
            EXPECT_LT(second, 1e-4);
        // Character, not level: a driven tone stays near full scale.
        EXPECT_LE(r.peak(), 1.2f);
    }
}

TEST_F(Sound, EachEqBandChangesItsOwnBand)
{
    const double tones[] = { 60.0, 250.0, 1000.0, 3500.0, 12000.0 };
    engine.loadTable(toneTable, 2, 11025, [&tones](int i, int) {
        float v = 0.0f;
        for (auto hz : tones)
            v += quillon::test::sineAt(hz, i, 0.12f);
        return v;
    });
    const auto dry = hit(0.3);

    struct Case
    {
        const char* band;
        double frequency;
        std::size_t tone;
        std::size_t farTone;
    };
    const Case cases[] = {
        { "ls", 200.0, 0, 4 },  { "pk", 250.0, 1, 4 },  { "bell", 1000.0, 2, 0 },
        { "ph", 3500.0, 3, 0 }, { "hs", 5000.0, 4, 0 },
    };
    for (const auto& c : cases)
        for (const double gain : { 12.0, -12.0 })
        {
            SCOPED_TRACE(std::string(c.band) + " " + std::to_string(gain));
            const std::string track = "1";
            engine.set(c.band + std::string("freq") + track, c.frequency);
            engine.set(c.band + std::string("gain") + track, gain);
            const auto r = hit(0.3);
            engine.set(c.band + std::string("gain") + track, 0.0);

            const auto own = dB(r.powerAt(tones[c.tone], 0.02, 0.2) / dry.powerAt(tones[c.tone], 0.02, 0.2));
            const auto far = dB(r.powerAt(tones[c.farTone], 0.02, 0.2) / dry.powerAt(tones[c.farTone], 0.02, 0.2));
            EXPECT_NEAR(own, gain, 3.5);
            EXPECT_NEAR(far, 0.0, 1.0);
        }

    // The EQ editor's bypass takes the track's EQ out.
    engine.set("bellgain1", 12.0);
    engine.set("eqbypass", 1.0);
    const auto bypassed = hit(0.3);
    EXPECT_NEAR(dB(bypassed.powerAt(1000.0, 0.02, 0.2) / dry.powerAt(1000.0, 0.02, 0.2)), 0.0, 0.5);
}

TEST_F(Sound, ALockOverridesItsParameterForItsHitOnly)
{
    loadTone();
    using Measure = double (*)(const Rendered&);
    struct Case
    {
        const char* name;
        std::size_t field;
        double lockValue;
        Measure measure;
        double minRatio, maxRatio; // locked hit against the unlocked ones
    };
    const Case cases[] = {
        { "pitch", 0, 1.0, [](const Rendered& r) { return r.centroid(0.02, 0.1); }, 1.9, 2.1 },
        { "filter", 1, -0.8, [](const Rendered& r) { return r.energy(0.02, 0.2); }, 0.0, 0.05 },
        { "decay", 2, 0.1, [](const Rendered& r) { return r.energy(0.05, 0.2); }, 0.0, 0.01 },
        { "crush", 3, 0.9, [](const Rendered& r) { return harmonicShare(r, 0.02, 0.2) + 1e-4; }, 10.0, 1e9 },
        { "pan", 4, 1.0, [](const Rendered& r) { return r.channelEnergy(false, 0.02, 0.2); }, 0.0, 0.01 },
        { "volume", 5, -12.0 / 24.0, [](const Rendered& r) { return r.energy(0.02, 0.2); }, 0.05, 0.08 },
        { "attack", 6, 0.8, [](const Rendered& r) { return r.energy(0.0, 0.02); }, 0.0, 0.2 },
        { "send 1", 12, 1.0, [](const Rendered& r) { return r.energy(0.32, 0.6) + 1e-12; }, 1e3, 1e30 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<double> locks(15, 0.0);
        locks[c.field] = c.lockValue + 2.0;
        // Each hit gets time for any send tail to die away before the next.
        const auto spaced = [this](const std::vector<double>& l) {
            auto r = hit(0.6, l);
            engine.render(4.0);
            return r;
        };
        const auto before = c.measure(spaced({}));
        const auto locked = c.measure(spaced(locks));
        const auto after = c.measure(spaced({}));
        EXPECT_GE(locked / before, c.minRatio);
        EXPECT_LE(locked / before, c.maxRatio);
        EXPECT_NEAR(after / before, 1.0, 0.02);
    }
}

TEST_F(Sound, InstrumentOneCutsAndChokesTheSoundingNote)
{
    loadTone(44100);
    engine.hit(0, toneTable, 1.0);
    auto r = engine.render(0.1);
    engine.score("i 1 0 0.01 2");
    engine.renderInto(r, 0.2);
    EXPECT_GT(r.energy(0.05, 0.1), 0.05);
    EXPECT_LT(r.peak(0.11, 0.3), 1e-6f);
    // Within 3 ms and without a click.
    EXPECT_LT(r.largestStep(),
              1.25f * (float) (2.0 * juce::MathConstants<double>::pi * toneHz / OrchestraRender::rate));
}

TEST_F(Sound, AnLfoMovesItsTargetOnItsTrackOverTimeAndDepthZeroLeavesItStill)
{
    // A two-second tone on track 1, measured in 50 ms windows: the measure swings as the LFO
    // (a one-beat cycle at 120 BPM, so four cycles) moves its target, and stays put without depth.
    loadTone(88200);
    engine.loadTable(9, 2, 88200, [](int i, int) { return quillon::test::sineAt(toneHz, i); }); // track 2's tone
    const auto leftShare = [](const Rendered& r, double from, double to) {
        const auto left = r.channelEnergy(false, from, to), right = r.channelEnergy(true, from, to);
        return left / (left + right + 1e-12);
    };
    const auto centroid = [](const Rendered& r, double from, double to) { return r.centroid(from, to); };
    const auto level = [](const Rendered& r, double from, double to) { return dB(r.energy(from, to) + 1e-12); };
    struct Case
    {
        const char* name;
        int shape, target, lfoTrack;
        double depth, minSwing;
        std::function<double(const Rendered&, double, double)> measure;
        const char* channel; // set to `value` on track 1 first
        double value;
    };
    const Case cases[] = {
        { "square on pan", 3, 4, 1, 1.0, 0.8, leftShare, "pan1", 0.0 },
        { "random on pan", 4, 4, 1, 1.0, 0.2, leftShare, "pan1", 0.0 },
        { "sine on pitch", 0, 0, 1, 0.5, 150.0, centroid, "macroC1", 0.0 },
        { "triangle on the high-pass", 1, 1, 1, 0.4, 12.0, level, "djfilter1", 0.3 },
        { "square on pan without depth", 3, 4, 1, 0.0, -1.0, leftShare, "pan1", 0.0 },
        { "square on pan of another track", 3, 4, 2, 1.0, -1.0, leftShare, "pan1", 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.set(c.channel, c.value);
        engine.set("tempo", 120.0);
        engine.set("lfoShape1", c.shape);
        engine.set("lfoRate1", 1.0);
        engine.set("lfoDepth1", c.depth);
        engine.set("lfoTrack1", c.lfoTrack);
        engine.set("lfoTarget1", c.target);
        engine.render(0.1);
        const auto r = hit(2.0);
        double low = 1e30, high = -1e30;
        for (double t = 0.1; t + 0.05 <= 1.9; t += 0.05)
        {
            const double m = c.measure(r, t, t + 0.05);
            low = std::min(low, m);
            high = std::max(high, m);
        }
        if (c.minSwing > 0.0)
            EXPECT_GT(high - low, c.minSwing);
        else
            EXPECT_LT(high - low, 0.01 * std::max(1.0, std::abs(high)));
        engine.set(c.channel, c.channel == std::string("pan1") ? 0.0 : c.value);
        engine.set("lfoDepth1", 0.0);
        engine.render(1.0);
    }
}

TEST_F(Sound, ANoteSentAsNumbersSoundsAsItsScoreLineToTheSample)
{
    // The sequencer sends p-fields; the same note as a score line must start in the same control
    // period with the same values.
    loadTone();
    engine.score("i 2 0 0.25 0.8 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    const auto asText = engine.render(0.4);

    OrchestraRender numbers;
    ASSERT_TRUE(numbers.started());
    numbers.loadTable(toneTable, 2, 11025, [](int i, int) { return quillon::test::sineAt(toneHz, i); });
    numbers.hit(0, toneTable, 0.25, 0.8);
    const auto asNumbers = numbers.render(0.4);

    ASSERT_EQ(asText.size(), asNumbers.size());
    EXPECT_GT(asNumbers.energy(), 0.01);
    EXPECT_EQ(asText.left, asNumbers.left);
    EXPECT_EQ(asText.right, asNumbers.right);
}
