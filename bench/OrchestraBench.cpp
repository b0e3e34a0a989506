// A dense project through the live orchestra: twelve tracks hitting every sixteenth at 120 BPM,
// every track sending to all three buses, both slots of every bus busy, all eight LFOs moving,
// filter, drive, crush and EQ in use. Half the tracks play mono samples, as drum kits do; three
// runs between them put every send effect in the slots. Another run plays stereo samples on every
// track, a last lets the same project sit idle. Reports engine seconds per second of CPU time.
#include <benchmark/benchmark.h>

#include <cmath>

#include "support/OrchestraRender.h"

namespace
{
enum class Kind
{
    mixed,
    allStereo,
    idle
};

// Slot A and slot B (type as the host stores it: effect + 1, 0 = off) of the three buses, with
// their two values. Three sets between them use every send effect.
struct SendSet
{
    double slotA[3][3];
    double slotB[3][3];
};
constexpr SendSet roomReverbDelay { { { 0, 0.6, 0.7 }, { 1, 0.93, 10000 }, { 2, 0.5, 0.5 } },
                                    { { 14, 0.7, 8000 }, { 5, 0.45, 0.75 }, { 9, 1.0, 0.5 } } };
constexpr SendSet gritGatedLofi { { { 3, 0.5, 8000 }, { 5, 0.8, 0.3 }, { 6, 0.5, 6000 } },
                                  { { 8, 220, 0.9 }, { 10, 0.5, 0.5 }, { 11, 0.4, 1.0 } } };
constexpr SendSet widerEnsembleDucked { { { 11, 0.5, 12000 }, { 12, 0.5, 10000 }, { 14, 0.9, 1.0 } },
                                        { { 16, 440, 0.5 }, { 14, 0.85, 9000 }, { 1, 0.6, 0.7 } } };

void setUpDenseProject(quillon::test::OrchestraRender& engine, Kind kind, const SendSet& sends)
{
    for (int t = 0; t < 12; ++t)
    {
        // A decaying tone with a noisy attack, pitched per track, a third of a second long.
        const double hz = 60.0 * std::pow(1.35, t);
        engine.loadTable(t * 8 + 1, t % 2 == 0 || kind == Kind::allStereo ? 2 : 1, 14700, [hz](int i, int c) {
            const double time = i / quillon::test::OrchestraRender::rate;
            const double noise = std::sin(i * 12.9898 + c * 78.233 + std::sin(i * 0.017) * 437.0);
            return (float) (std::exp(-time * 12.0)
                            * (0.6 * std::sin(2.0 * M_PI * hz * time) + 0.3 * noise * std::exp(-time * 60.0)));
        });
        const auto n = std::to_string(t + 1);
        engine.set("macroA" + n, 0.3);
        engine.set("macroB" + n, 0.25);
        engine.set("delay" + n, 0.2);
        engine.set("djfilter" + n, t % 3 == 0 ? -0.3 : (t % 3 == 1 ? 0.2 : 0.0));
        engine.set("reso" + n, 0.4);
        engine.set("pitch" + n, t % 4 == 0 ? 0.5 : 0.0);
        engine.set("driveMode" + n, t % 3);
        engine.set("crush" + n, t % 5 == 0 ? 0.4 : 0.0);
        engine.set("bellgain" + n, 3.0);
        engine.set("lsgain" + n, -2.0);
        engine.set("hsgain" + n, 2.0);
    }
    const auto& slotA = sends.slotA;
    const auto& slotB = sends.slotB;
    for (int b = 0; b < 3; ++b)
    {
        const auto n = std::to_string(b + 1);
        engine.set("sendtype" + n, slotA[b][0]);
        engine.set("senda" + n, slotA[b][1]);
        engine.set("sendb" + n, slotA[b][2]);
        engine.set("sendtypeb" + n, slotB[b][0]);
        engine.set("sendab" + n, slotB[b][1]);
        engine.set("sendbb" + n, slotB[b][2]);
        engine.set("sendkeepb" + n, 1.0);
        engine.set("sendlc" + n, 80.0);
        engine.set("sendhc" + n, 12000.0);
    }
    for (int k = 0; k < 8; ++k)
    {
        const auto n = std::to_string(k + 1);
        engine.set("lfoShape" + n, k % 5);
        engine.set("lfoRate" + n, 0.5 * (k + 1));
        engine.set("lfoDepth" + n, 0.5);
        engine.set("lfoTrack" + n, k + 1);
        engine.set("lfoTarget" + n, k % 11);
    }
    engine.set("tempo", 120.0);
}

void performDenseProject(benchmark::State& state, Kind kind, const SendSet& sends)
{
    constexpr double engineSeconds = 30.0;
    constexpr double stepSeconds = 0.125;
    for (auto _ : state)
    {
        state.PauseTiming();
        quillon::test::OrchestraRender engine;
        if (! engine.started())
        {
            state.SkipWithError("the engine did not start");
            return;
        }
        setUpDenseProject(engine, kind, sends);
        auto& csound = engine.engine();
        const int cycles = (int) (engineSeconds * quillon::test::OrchestraRender::rate / csound.ksmps);
        double nextStep = 0.0;
        double sink = 0.0;
        state.ResumeTiming();

        for (int c = 0; c < cycles; ++c)
        {
            const double now = c * csound.ksmps / quillon::test::OrchestraRender::rate;
            if (now >= nextStep && kind != Kind::idle)
            {
                for (int t = 0; t < 12; ++t)
                    engine.hit(t, t * 8 + 1, 14700 / quillon::test::OrchestraRender::rate, 0.5 + 0.04 * t);
                nextStep += stepSeconds;
            }
            csound.performControlCycle();
            sink += csound.outputSample(0, 0);
        }
        benchmark::DoNotOptimize(sink);
    }
    state.counters["xRealTime"] =
        benchmark::Counter(engineSeconds * (double) state.iterations(), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK_CAPTURE(performDenseProject, monoAndStereo, Kind::mixed, roomReverbDelay)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(performDenseProject, monoAndStereoGritGatedLofi, Kind::mixed, gritGatedLofi)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(performDenseProject, monoAndStereoWiderEnsembleDucked, Kind::mixed, widerEnsembleDucked)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(performDenseProject, allStereo, Kind::allStereo, roomReverbDelay)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(performDenseProject, idle, Kind::idle, roomReverbDelay)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
