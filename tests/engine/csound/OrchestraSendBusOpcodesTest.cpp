// The send buses run in the engine's own sendbus opcode: it must give what the bus instrument and
// slot opcode in Csound's lines it replaced gave, to the bit, while the cuts and volumes move,
// switch on and off, the buses run hot into their guard clip and the slots change their effects.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <csound/csound.h>

#include "support/AllocationCounter.h"
#include "support/OrchestraRender.h"
#include "support/SendBusReference.h"

using quillon::EngineStarter;
using quillon::test::OrchestraRender;

namespace
{
// Low cut, high cut and volume (dB) of each bus, per quarter second: off, moving, at their limits.
struct BusSettings
{
    double low, high, volume;
};
const BusSettings schedule[][3] = {
    { { 80, 12000, 0 }, { 0, 0, 12 }, { 2000, 200, -6 } },
    { { 120, 9000, 6 }, { 10, 20000, -60 }, { 0, 5000, 0 } },
    { { 0, 0, -20 }, { 400, 18000, 3 }, { 300, 0, 12 } },
    { { 80, 12000, 12 }, { 9, 199, 0 }, { 1500, 700, -70 } },
    { { 2500, 30000, 0 }, { 60, 15000, 20 }, { 60, 15000, 0 } },
    { { 80, 12000, -3 }, { 0, 0, 0 }, { 2000, 200, 9 } },
};

// Each bus writes the level of what it added (kOut) where the test reads it.
const juce::String levelProbe = "    chnset kOut, sprintf(\"sendlevel%d\", p4)\n";

// Every sample of both channels, as the engine computed them (doubles, not the host's floats),
// and each bus's level per period.
// `level` scales the samples: a loud set drives the buses into their guard clip. `atStep` sets
// further channels at each quarter second.
using StepSettings = std::function<void(OrchestraRender&, int step)>;
// `restSeconds`: that long without hits before the fourth step (recorded too), long enough for
// the buses to fall asleep.
constexpr int valuesPerPeriod = 32 * 2 + 3;
std::vector<double> render(const juce::String& orchestra, double level, const StepSettings& atStep, double restSeconds)
{
    OrchestraRender engine([orchestra] { return orchestra; });
    EXPECT_TRUE(engine.started());
    for (int t = 0; t < 3; ++t)
    {
        const double hz = 90.0 * (t + 1);
        engine.loadTable(t + 1, t == 1 ? 2 : 1, 8000, [hz, level](int i, int c) {
            const double time = i / OrchestraRender::rate;
            const double noise = std::sin(i * 12.9898 + c * 78.233 + std::sin(i * 0.017) * 437.0);
            return (float) (level * std::exp(-time * 9.0) * (0.6 * std::sin(2.0 * M_PI * hz * time) + 0.3 * noise));
        });
        const auto n = std::to_string(t + 1);
        engine.set("macroA" + n, 0.6);
        engine.set("macroB" + n, 0.5);
        engine.set("delay" + n, 0.7);
        engine.set("pan" + n, t - 1.0);
    }
    // Slot B of bus 2 on, with slot A kept beside it.
    engine.set("sendtypeb2", 3.0);
    engine.set("sendkeepb2", 1.0);

    auto& csound = engine.engine();
    const int periodsPerStep = (int) (0.25 * OrchestraRender::rate / csound.ksmps);
    std::vector<double> samples;
    int stepIndex = 0;
    const auto record = [&csound, &samples](int periods) {
        for (int p = 0; p < periods; ++p)
        {
            csound.performControlCycle();
            const MYFLT* out = csoundGetSpout(csound.instance());
            samples.insert(samples.end(), out, out + csound.ksmps * csound.nchnls);
            // The buses' output levels too: they decide when a bus sleeps.
            for (int b = 0; b < 3; ++b)
                samples.push_back(
                    csoundGetControlChannel(csound.instance(), ("sendlevel" + std::to_string(b + 1)).c_str(), nullptr));
        }
    };
    for (const auto& step : schedule)
    {
        if (stepIndex == 3)
            record((int) (restSeconds * OrchestraRender::rate / csound.ksmps));
        if (atStep)
            atStep(engine, stepIndex);
        ++stepIndex;
        for (int b = 0; b < 3; ++b)
        {
            engine.set("sendlc" + std::to_string(b + 1), step[b].low);
            engine.set("sendhc" + std::to_string(b + 1), step[b].high);
            engine.set("sendvol" + std::to_string(b + 1), step[b].volume);
        }
        for (int t = 0; t < 3; ++t)
            engine.hit(t, t + 1, 8000 / OrchestraRender::rate, 0.9);
        record(periodsPerStep);
    }
    EXPECT_EQ(csound.ksmps * csound.nchnls + 3, valuesPerPeriod);
    return samples;
}

// Channels set at each quarter second: their names, and a row of values for each step.
struct ChannelSteps
{
    std::vector<std::string> names;
    std::vector<std::vector<double>> rows;

    StepSettings setter() const
    {
        return [this](OrchestraRender& engine, int step) {
            for (size_t c = 0; c < names.size(); ++c)
                engine.set(names[c], rows[(size_t) step][c]);
        };
    }
};

// The same renders, of the orchestra as the engine runs it and of `withCsoundLines`, to the bit.
std::vector<double> expectOrchestrasTheSame(const juce::String& orchestra, const juce::String& withCsoundLines,
                                            double level, double atLeast, const StepSettings& atStep,
                                            double restSeconds)
{
    const auto native = render(orchestra, level, atStep, restSeconds);
    const auto csound = render(withCsoundLines, level, atStep, restSeconds);
    EXPECT_EQ(native.size(), csound.size());
    if (native.size() != csound.size())
        return native;

    double loudest = 0.0;
    size_t differing = 0, first = native.size();
    for (size_t i = 0; i < native.size(); ++i)
    {
        loudest = std::max(loudest, std::abs(csound[i]));
        if (native[i] != csound[i])
        {
            ++differing;
            first = std::min(first, i);
        }
    }
    EXPECT_GT(loudest, atLeast) << "the buses were too quiet for what the test compares";
    EXPECT_EQ(differing, 0u) << "first at sample " << first;
    return native;
}

// The orchestra as the engine runs it and with its buses in Csound's lines, both writing each
// bus's level where the test reads it.
std::vector<double> expectBusesTheSameToTheBit(double level, double atLeast, const StepSettings& atStep = {},
                                               double restSeconds = 0.0)
{
    const juce::String busLine = quillon::test::busLine;
    const auto orchestra = EngineStarter::loadEmbeddedTemplate().replace(busLine, busLine + levelProbe);
    const auto withCsoundLines = quillon::test::withCsoundSendBuses(EngineStarter::loadEmbeddedTemplate(), levelProbe);
    EXPECT_TRUE(orchestra.contains(levelProbe)) << "the bus's line moved";
    EXPECT_TRUE(withCsoundLines.contains(levelProbe));
    return expectOrchestrasTheSame(orchestra, withCsoundLines, level, atLeast, atStep, restSeconds);
}
} // namespace

TEST(OrchestraSendCuts, GiveWhatCsoundsButterworthFiltersGaveToTheBit) { expectBusesTheSameToTheBit(1.0, 0.01); }

// At an ordinary level and driven far past the clip's knee (the bus level above 2).
TEST(OrchestraSendOutput, GivesWhatCsoundsClipGlideAndLevelGaveToTheBit)
{
    struct Case
    {
        const char* name;
        double level, atLeast;
    };
    const Case cases[] = { { "ordinary", 1.0, 0.01 }, { "hot", 12.0, 3.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        expectBusesTheSameToTheBit(c.level, c.atLeast);
    }
}

// Bus 1 echoes on tape, bus 3 plainly, bus 2's slot B too: times glide with the value and the
// tempo, past their limits, feedback runs into its limit (and the tape's repeats into the soft
// curve), and bus 1 switches between the two kinds (a restart clears a used line) and to another
// effect and back.
TEST(OrchestraSlotDelay, GivesWhatCsoundsDelayLinesGaveToTheBit)
{
    const ChannelSteps steps { { "sendtype1", "senda1", "sendb1", "tempo", "senda3", "sendb3", "sendab2", "sendbb2" },
                               { { 4, 0.7, 0.5, 120, 0.6, 0.5, 0.7, 0.25 },
                                 { 4, 0.99, 0.13, 90, 0.9, 1.0, 0.99, 0.5 },
                                 { 2, 0.5, 0.0, 174, 1.5, 0.25, 0.5, 0.125 },
                                 { 4, 1.4, 3.0, 60, -0.2, 12.0, 1.4, 6.0 },
                                 { 0, 0.9, 0.25, 140, 0.4, 0.75, 0.9, 0.375 },
                                 { 4, 0.8, 0.3, 120, 0.95, 0.5, 0.8, 0.25 } } };
    expectBusesTheSameToTheBit(2.0, 0.01, steps.setter());
}

// Times held for seconds, so each glide settles and the taps hold still: bus 1 at the longest time
// (its taps reach lines not yet written all through the first seconds), bus 3 and slot B of bus 2
// at shorter ones whose lines wrap while they hold.
TEST(OrchestraSlotDelay, HoldsASettledTimeToTheBit)
{
    const std::vector<double> held { 2, 0.9, 7.8, 120, 0.8, 0.5, 0.7, 1.5 };
    const ChannelSteps steps { { "sendtype1", "senda1", "sendb1", "tempo", "senda3", "sendb3", "sendab2", "sendbb2" },
                               { held, held, held, held, held, held } };
    expectBusesTheSameToTheBit(2.0, 0.01, steps.setter(), 7.0);
}

// Bus 1 and slot B of bus 2 switch between Chorus and Ensemble (a restart clears used lines) and
// away and back; rates, depths and cutoffs move, past their limits.
TEST(OrchestraSlotChorus, GivesWhatCsoundsModulatedDelaysGaveToTheBit)
{
    const ChannelSteps steps { { "sendtype1", "senda1", "sendb1", "sendtypeb2", "sendab2", "sendbb2" },
                               { { 8, 0.5, 0.7, 13, 0.5, 9000 },
                                 { 8, 7.0, 1.5, 13, 1.4, 300 },
                                 { 12, 0.8, 12000, 9, 0.01, -1 },
                                 { 12, -1, 30000, 9, 3.0, 0.4 },
                                 { 0, 0.6, 0.7, 1, 0.6, 0.5 },
                                 { 8, 0.3, 0.2, 13, 0.7, 5000 } } };
    expectBusesTheSameToTheBit(2.0, 0.01, steps.setter());
}

// Slot B of each bus comes and goes (types between whole numbers too), is kept beside A or not,
// and its volume moves past both ends while the slots' values change.
TEST(OrchestraSendSettings, GiveWhatTheChannelReadsGaveToTheBit)
{
    const ChannelSteps steps { { "sendtypeb1", "sendkeepb1", "sendvolb1", "senda1", "sendtypeb2", "sendkeepb2",
                                 "sendvolb2", "sendbb2", "sendtypeb3", "sendkeepb3", "sendvolb3", "sendab3" },
                               { { 3, 1, 0, 0.7, 0, 0, 6, 0.5, 14.4, 0.4, -3, 0.6 },
                                 { 2.6, 0, -70, 0.9, 9, 1, 20, 9000, 3, 0.6, -12, 0.8 },
                                 { 0, 1, 12, 0.5, 9.5, 0.51, -60, 0.3, 1, 1, 0, 0.9 },
                                 { 14, 0.49, -6, 0.8, 3, 0, 3, 0.5, 0.4, 0, 15, 0.5 },
                                 { 1, 1, 30, 0.2, 0, 1, -80, 0.5, 16, 1, -1, 0.7 },
                                 { 3, 0, 2, 0.6, 2, 1, 0, 0.5, 3, 0, 9, 0.6 } } };
    expectBusesTheSameToTheBit(1.0, 0.01, steps.setter());
}

// Every slot fades out and in again as its effect changes, some changing again mid-fade, and
// slot B comes and goes.
TEST(OrchestraSlotFade, GivesWhatCsoundsRampGaveToTheBit)
{
    const ChannelSteps steps { { "sendtype1", "sendtype2", "sendtype3", "sendtypeb1", "sendtypeb2", "sendtypeb3" },
                               { { 0, 1, 2, 0, 3, 15 },
                                 { 2, 1, 8, 5, 3, 15 },
                                 { 5, 13, 8, 5, 0, 9 },
                                 { 5, 14, 11, 1, 12, 9 },
                                 { 15, 14, 11, 1, 12, 2 },
                                 { 0, 1, 2, 0, 3, 15 } } };
    expectBusesTheSameToTheBit(1.0, 0.01, [&steps](OrchestraRender& engine, int step) {
        steps.setter()(engine, step);
        // A second change a few periods in, while the first still fades.
        for (int p = 0; p < 5; ++p)
            engine.engine().performControlCycle();
        engine.set("sendtype1", (double) ((step * 5 + 3) % 16));
    });
}

// The types not covered above, in slot A of buses 1 and 3 and slot B of bus 2 (its channel counts
// "Off" as 0, so it holds the type plus one), with their values
// moving past their limits, the tempo moving under those timed in beats, and changes of type
// between them (also back to a type just left, and mid-fade).
TEST(OrchestraSendSlot, EveryTypeGivesWhatCsoundsLinesGaveToTheBit)
{
    struct Case
    {
        const char* name;
        ChannelSteps steps;
    };
    const std::vector<std::string> names { "sendtype1", "senda1",    "sendb1", "sendtypeb2", "sendab2",
                                           "sendbb2",   "sendtype3", "senda3", "sendb3",     "tempo" };
    const Case cases[] = {
        { "Grit, Gated and Lo-fi",
          { names,
            { { 3, 0.5, 4000, 7, 0.4, 6000, 5, 0.8, 0.2, 120 },
              { 3, 1.6, 150, 7, 1.3, 30000, 5, 1.2, 0.05, 120 },
              { 5, 0.9, 0.3, 4, 0.0, 100, 6, 0.0, 9000, 96 },
              { 5, 0.99, 0.01, 4, 0.7, 25000, 6, 0.7, 180, 150 },
              { 6, 0.25, 2500, 6, 0.95, 0.4, 3, 0.3, 12000, 120 },
              { 3, 0.6, 8000, 6, 0.5, 0.15, 5, 0.6, 0.35, 120 } } } },
        { "Resonator, Flanger and Reverse",
          { names,
            { { 7, 220, 0.9, 10, 0.5, 0.6, 10, 0.6, 0.5, 120 },
              { 7, 8000, 1.2, 10, 8.0, 0.95, 10, 0.95, 5.0, 80 },
              { 9, 0.004, -0.2, 11, 0.7, 0.25, 7, 10, 0.999, 175 },
              { 9, 2.5, 0.7, 11, 0.3, 1.0, 7, 3000, 0.5, 60 },
              { 10, 0.8, 0.05, 8, 450, 0.99, 9, 0.3, 0.8, 140 },
              { 7, 110, 0.95, 10, 1.2, 0.4, 10, 0.5, 0.75, 120 } } } },
        { "Wider, Plate, Ducked reverb and Ring mod",
          { names,
            { { 11, 0.8, 9000, 14, 0.7, 6000, 14, 0.8, 0.5, 120 },
              { 11, 2.5, 300, 14, 1.2, 30000, 14, 1.1, 20.0, 90 },
              { 13, 0.5, 500, 15, 0.9, 0.01, 15, 440, 0.7, 160 },
              { 15, 0.2, -0.5, 16, 25000, 1.5, 11, -0.5, 40000, 120 },
              { 14, 0.95, 2.0, 12, 1.0, 12000, 13, 0.9, 2000, 70 },
              { 11, 0.4, 15000, 16, 80, 0.5, 14, 0.7, 0.25, 120 } } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        expectBusesTheSameToTheBit(2.0, 0.01, c.steps.setter());
    }
}

// Every bus falls asleep in a silent stretch and wakes on the next hits, reading at once the
// settings changed while it slept (slot types, values, slot B, cuts, tempo).
TEST(OrchestraSendBus, SleepsThroughSilenceAndWakesWithItsNewSettingsToTheBit)
{
    const ChannelSteps steps { { "sendtype1", "senda1", "sendb1", "sendtype2", "sendtypeb2", "sendab2", "sendtype3",
                                 "senda3", "tempo" },
                               { { 3, 0.5, 6000, 3, 0, 0.5, 8, 0.5, 120 },
                                 { 3, 0.5, 6000, 3, 0, 0.5, 8, 0.5, 120 },
                                 { 3, 0.5, 6000, 3, 0, 0.5, 8, 0.5, 120 },
                                 { 2, 0.6, 0.5, 13, 9, 0.4, 15, 300, 90 },
                                 { 2, 0.6, 0.5, 13, 9, 0.4, 15, 300, 90 },
                                 { 2, 0.6, 0.5, 13, 9, 0.4, 15, 300, 90 } } };
    constexpr double restSeconds = 2.5;
    const auto native = expectBusesTheSameToTheBit(1.0, 0.01, steps.setter(), restSeconds);

    // Each bus's level held still (asleep) through the rest's last half second.
    const auto restEnd =
        (size_t) (3 * (int) (0.25 * OrchestraRender::rate / 32) + (int) (restSeconds * OrchestraRender::rate / 32));
    for (int b = 0; b < 3; ++b)
    {
        SCOPED_TRACE(b + 1);
        const auto levelAt = [&](size_t period) { return native[period * valuesPerPeriod + 64 + (size_t) b]; };
        ASSERT_GT(native.size(), restEnd * valuesPerPeriod);
        const auto periods = (size_t) (0.5 * OrchestraRender::rate / 32);
        EXPECT_LT(levelAt(restEnd - 1), 0.00001);
        for (size_t p = restEnd - periods; p < restEnd; ++p)
            EXPECT_EQ(levelAt(p), levelAt(restEnd - 1)) << "period " << p;
    }
}

// A slot taking a type with delay lines for the first time (and every other type after it)
// takes no memory while the engine plays: all of it was taken as the slot started.
TEST(OrchestraSendSlot, ChangesOfTypeAllocateNothingWhilePlaying)
{
    OrchestraRender engine;
    ASSERT_TRUE(engine.started());
    engine.loadTable(1, 2, 44100, [](int i, int c) { return quillon::test::sineAt(150.0 + 50 * c, i, 0.5f); });
    for (int b = 1; b <= 3; ++b)
    {
        engine.set("sendtype" + std::to_string(b), 3.0); // Grit: no lines of its own
        engine.set("sendtypeb" + std::to_string(b), 4.0); // slot B on with Grit too
    }
    engine.set("delay1", 1.0);
    engine.set("macroA1", 1.0);
    engine.set("macroB1", 1.0);
    engine.hit(0, 1, 1.0, 1.0);
    auto& csound = engine.engine();
    for (int p = 0; p < 50; ++p)
        csound.performControlCycle();

    const int types[] = { 2, 8, 10, 7, 9, 11, 13, 4, 12, 5, 14, 6, 15, 0, 1, 3 };
    quillon::test::ScopedAllocationCount allocations;
    for (const int type : types)
        for (int b = 1; b <= 3; ++b)
        {
            engine.set("sendtype" + std::to_string(b), type);
            engine.set("sendtypeb" + std::to_string(b), (type + 5) % 16 + 1);
            for (int p = 0; p < 40; ++p)
                csound.performControlCycle();
        }
    EXPECT_EQ(allocations.count(), 0);
}
