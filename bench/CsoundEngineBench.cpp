// Engine time against wall time: the live orchestra with every always-on instrument and no notes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "engine/csound/Csound.h"
#include "engine/csound/EngineStarter.h"

namespace
{
struct BenchClient : quillon::EngineStarter::Client
{
    double hostSampleRate() const override { return 44100.0; }
    void engineStopping() override {}
    void reloadTrackSamples() override {}
    void pushEngineCommand(quillon::EngineCommand&) override {}
    void onEngineReady() override {}
};

void performIdleOrchestra(benchmark::State& state)
{
    constexpr double engineSeconds = 60.0;
    Csound engine;
    BenchClient client;
    quillon::EngineStarter starter(engine, client);

    // The start prints the whole document; keep the benchmark's output readable.
    std::fflush(stdout);
    const int savedOut = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    const bool started = starter.startEngine();
    std::fflush(stdout);
    dup2(savedOut, STDOUT_FILENO);
    close(devNull);
    close(savedOut);
    if (! started)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    engine.running = true;

    const auto cycles = (int) (engineSeconds * Csound::engineRate / engine.ksmps);
    double sink = 0.0;
    for (auto _ : state)
    {
        for (int i = 0; i < cycles; ++i)
        {
            engine.performControlCycle();
            sink += engine.outputSample(0, 0);
        }
        benchmark::DoNotOptimize(sink);
    }

    // Engine seconds per wall-clock second: how many times faster than real time.
    state.counters["xRealTime"] =
        benchmark::Counter(engineSeconds * (double) state.iterations(), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(performIdleOrchestra)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_MAIN();
