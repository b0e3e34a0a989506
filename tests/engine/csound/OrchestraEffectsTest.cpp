// Send buses and step effects of the orchestra, measured against the same render without them.
#include <gtest/gtest.h>

#include <cmath>

#include "support/OrchestraRender.h"

using quillon::test::OrchestraRender;
using quillon::test::Rendered;

namespace
{
constexpr int burstTable = 1;

// A 30 ms noise burst: what a short drum hit gives a send.
void loadBurst(OrchestraRender& engine)
{
    engine.loadTable(burstTable, 2, 1323, [](int i, int c) {
        const float fade = 1.0f - (float) i / 1323.0f;
        return 0.4f * fade * (float) std::sin(i * 12.9898 + c * 78.233 + std::sin(i * 0.017) * 437.0);
    });
}

// A looping 441 Hz tone under the step effects.
void loadLoop(OrchestraRender& engine)
{
    engine.loadTable(burstTable, 2, 8820, [](int i, int) { return quillon::test::sineAt(441.0, i); });
}

// Sample-wise difference of two renders of the same length.
Rendered difference(const Rendered& a, const Rendered& b)
{
    Rendered d;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    {
        d.left.push_back(a.left[i] - b.left[i]);
        d.right.push_back(a.right[i] - b.right[i]);
    }
    return d;
}

struct Bus
{
    double type, a, b;
    double typeB = 0.0, aB = 0.0, bB = 0.0, keep = 0.0;
    double lowCut = 0.0, highCut = 0.0, volume = 0.0;
};

// One burst on track 0 with its first send fully open into bus 1, `seconds` long.
Rendered sendBurst(const Bus& bus, double sendAmount, double seconds = 1.0)
{
    OrchestraRender engine;
    loadBurst(engine);
    engine.set("tempo", 120.0);
    engine.set("macroA1", sendAmount);
    const std::pair<const char*, double> channels[] = {
        { "sendtype1", bus.type },  { "senda1", bus.a },        { "sendb1", bus.b },        { "sendtypeb1", bus.typeB },
        { "sendab1", bus.aB },      { "sendbb1", bus.bB },      { "sendkeepb1", bus.keep }, { "sendlc1", bus.lowCut },
        { "sendhc1", bus.highCut }, { "sendvol1", bus.volume }, { "sendvolb1", 0.0 },
    };
    for (const auto& [name, value] : channels)
        engine.set(name, value);
    engine.render(0.05);
    engine.hit(0, burstTable, 0.03);
    return engine.render(seconds);
}
} // namespace

TEST(SendEffects, EachEffectAddsItsReturnDuringTheHitOrAsATailOrEchoAtItsTime)
{
    const auto dry = sendBurst({ 0, 0.6, 0.7 }, 0.0);
    const auto hitEnergy = dry.energy(0.0, 0.03);
    ASSERT_GT(hitEnergy, 1e-3);
    EXPECT_LT(dry.energy(0.06, 1.0), hitEnergy * 1e-9);

    enum Kind
    {
        during,
        tail,
        echo
    };
    struct Case
    {
        const char* name;
        Bus bus;
        Kind kind;
        double echoAt;
    };
    const Case cases[] = {
        { "Room", { 0, 0.6, 0.7 }, tail, 0 },           { "Reverb", { 1, 0.9, 8000 }, tail, 0 },
        { "Delay", { 2, 0.5, 0.5 }, echo, 0.25 },       { "Grit", { 3, 0.7, 4000 }, during, 0 },
        { "Tape echo", { 4, 0.45, 0.5 }, echo, 0.25 },  { "Gated", { 5, 0.85, 0.3 }, tail, 0 },
        { "Lo-fi", { 6, 0.7, 4000 }, during, 0 },       { "Resonator", { 7, 185.0, 0.995 }, tail, 0 },
        { "Chorus", { 8, 1.0, 0.5 }, during, 0 },       { "Flanger", { 9, 0.5, 0.5 }, during, 0 },
        { "Reverse", { 10, 0.4, 0.5 }, tail, 0 },       { "Wider", { 11, 0.7, 8000 }, during, 0 },
        { "Ensemble", { 12, 0.7, 8000 }, during, 0 },   { "Plate", { 13, 0.8, 8000 }, tail, 0 },
        { "Ducked reverb", { 14, 0.9, 1.0 }, tail, 0 }, { "Ring mod", { 15, 500, 1.0 }, during, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto wet = sendBurst(c.bus, 1.0);
        ASSERT_TRUE(wet.allFinite());
        const auto added = difference(wet, dry);
        switch (c.kind)
        {
            case during:
                EXPECT_GT(added.energy(0.0, 0.06), hitEnergy * 0.01);
                EXPECT_LT(added.energy(0.15, 1.0), hitEnergy * 1e-6);
                break;
            case tail: EXPECT_GT(added.energy(0.08, 0.8), hitEnergy * 1e-4); break;
            case echo:
                EXPECT_NEAR(added.timeOfPeak(0.1, 0.45), c.echoAt, 0.01);
                EXPECT_GT(added.energy(c.echoAt, c.echoAt + 0.03), hitEnergy * 0.05);
                break;
        }
        // Whatever the effect, the tail dies away and nothing runs off.
        EXPECT_LT(wet.peak(), 3.0f);
    }

    // The gated tail stops once its gate time after the hit has passed.
    const auto gated = difference(sendBurst({ 5, 0.85, 0.3 }, 1.0), dry);
    EXPECT_LT(gated.energy(0.5, 0.9), gated.energy(0.08, 0.25) * 0.01);
}

TEST(SendEffects, CutsVolumeAndTheSecondSlotShapeTheReturn)
{
    const Bus room { 0, 0.7, 0.3 };
    const auto dry = sendBurst(room, 0.0);
    const auto plain = difference(sendBurst(room, 1.0), dry);
    const auto tailEnergy = plain.energy(0.08, 0.8);

    Bus highCut = room;
    highCut.highCut = 1000.0;
    const auto dark = difference(sendBurst(highCut, 1.0), dry);
    EXPECT_LT(dark.highEnergy(0.08, 0.8) / dark.energy(0.08, 0.8), plain.highEnergy(0.08, 0.8) / tailEnergy * 0.3);

    Bus lowCut = room;
    lowCut.lowCut = 1000.0;
    const auto thin = difference(sendBurst(lowCut, 1.0), dry);
    EXPECT_LT(thin.powerAt(150.0, 0.08, 0.8), plain.powerAt(150.0, 0.08, 0.8) * 0.05);

    Bus quieter = room;
    quieter.volume = -12.0;
    const auto down = difference(sendBurst(quieter, 1.0), dry);
    EXPECT_NEAR(10.0 * std::log10(down.energy(0.08, 0.8) / tailEnergy), -12.0, 0.5);

    // Slot B after a delay: a reverb kept beside the echo lengthens the tail; a ring modulator
    // without keep replaces the echo by its modulated copy.
    const Bus delay { 2, 0.0, 0.5 };
    const auto echo = difference(sendBurst(delay, 1.0), dry);
    Bus withReverb = delay;
    withReverb.typeB = 2; // Reverb
    withReverb.aB = 0.9;
    withReverb.bB = 8000;
    withReverb.keep = 1;
    const auto echoAndReverb = difference(sendBurst(withReverb, 1.0), dry);
    EXPECT_NEAR(echoAndReverb.timeOfPeak(0.1, 0.45), 0.25, 0.01);
    EXPECT_GT(echoAndReverb.energy(0.4, 0.9), echo.energy(0.4, 0.9) * 100.0 + 1e-9);

    Bus ringed = delay;
    ringed.typeB = 16; // Ring mod
    ringed.aB = 500;
    ringed.bB = 1.0;
    const auto ringEcho = difference(sendBurst(ringed, 1.0), dry);
    EXPECT_GT(ringEcho.energy(0.25, 0.28), echo.energy(0.25, 0.28) * 0.05);
    EXPECT_GT(difference(ringEcho, echo).energy(0.25, 0.28), echo.energy(0.25, 0.28) * 0.3);
}

namespace
{
constexpr double stepSeconds = 0.125; // a sixteenth at 120 BPM

struct StepRun
{
    int instrument;
    std::array<double, 5> settings; // four settings and the level in dB
};

// The looping tone for 1.5 s; `run` covers steps from 0.5 s for `steps` steps, of which the first
// `sent` get their event (one per step, as the sequencer sends them); optionally a stop event at
// `stopAt`.
Rendered stepRender(const StepRun* run, int steps, double stopAt = -1.0, double lead = 0.0, int sent = -1)
{
    OrchestraRender engine;
    loadLoop(engine);
    engine.set("tempo", 120.0);
    engine.hit(0, burstTable, 2.0, 1.0, {}, 0, 8820, false, true);
    if (run != nullptr)
        for (int s = 0; s < (sent < 0 ? steps : sent); ++s)
        {
            const auto at = 0.5 + s * stepSeconds - lead;
            engine.score(juce::String::formatted("i %d %f %f %d %d 1 %f %f %f %f %f %f", run->instrument, at,
                                                 stepSeconds, steps - s, s > 0 ? 1 : 0, run->settings[0],
                                                 run->settings[1], run->settings[2], run->settings[3], run->settings[4],
                                                 lead)
                             .toStdString());
        }
    if (stopAt >= 0.0)
        engine.score(juce::String::formatted("i 209 %f 0.01", stopAt).toStdString());
    return engine.render(1.5);
}
} // namespace

TEST(StepEffects, EachEffectChangesTheStepsItCoversAndNothingAfter)
{
    const auto plain = stepRender(nullptr, 0);
    const auto covered = plain.energy(0.5, 1.0);
    ASSERT_GT(covered, 0.1);

    struct Case
    {
        const char* name;
        StepRun run;
        double minChange;
    };
    const Case cases[] = {
        { "Repeat", { 205, { 1.0 / 6.0, 0, 12, 0.6, 0 } }, 0.05 },
        { "Tape stop", { 206, { 2, 0.3, 0, 0, 0 } }, 0.1 },
        { "Pitch", { 207, { 12, 12, 1, 0, 0 } }, 0.5 },
        { "Volume", { 208, { 1, 0, 1, 0.5, 0 } }, 0.2 },
        { "Chopper", { 215, { 0.5, 0.5, 1, 0, 0 } }, 0.2 },
        { "Bitrot", { 216, { 3, 3, 0.9, 1, 0 } }, 0.05 },
        { "Mouth", { 217, { 2, 4, 0.6, 1, -6 } }, 0.2 },
        { "Filter", { 218, { 0, 0, 1, 0, 0 } }, 0.1 },
        { "Ring mod", { 219, { 1, 0.3471, 0.7254, 1, 0 } }, 0.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto withFx = stepRender(&c.run, 4);
        ASSERT_TRUE(withFx.allFinite());
        const auto change = difference(withFx, plain);
        EXPECT_LT(change.energy(0.0, 0.499), covered * 1e-9);
        EXPECT_GT(change.energy(0.5, 1.0), covered * c.minChange);
        EXPECT_LT(change.energy(1.06, 1.5), covered * 1e-4);
        EXPECT_LT(withFx.peak(), 2.0f);
    }
}

TEST(StepEffects, TheStopEventEndsARunningEffectAndTheLeadIsWaitedOut)
{
    const auto plain = stepRender(nullptr, 0);
    const auto covered = plain.energy(0.5, 1.0);
    const StepRun filter { 218, { 0, 0, 1, 0.5, 0 } };

    // A run of eight steps stopped in its second: the sequencer sent nothing after the stop.
    const auto stopped = difference(stepRender(&filter, 8, 0.7, 0.0, 2), plain);
    EXPECT_GT(stopped.energy(0.5, 0.7), covered * 0.1);
    EXPECT_LT(stopped.energy(0.75, 1.5), covered * 1e-4);

    // Sent 8 ms ahead, the effect still starts on its step.
    const auto ahead = difference(stepRender(&filter, 4, -1.0, 0.008), plain);
    EXPECT_LT(ahead.energy(0.0, 0.499), covered * 1e-9);
    EXPECT_GT(ahead.energy(0.5, 1.0), covered * 0.1);
}
