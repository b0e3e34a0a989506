// The master bus over one second of stereo audio at 48 kHz in host blocks of 512 samples: with the
// equaliser flat (delay, compressor and saturation only), with all three bands active, and while
// the gains glide (coefficients recomputed every 32 samples).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/mix/MasterBus.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int numSamples = 48000;
constexpr int blockSize = 512;

struct Audio
{
    std::vector<float> left, right;

    Audio() : left(numSamples), right(numSamples)
    {
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> dist(-0.7f, 0.7f);
        for (int i = 0; i < numSamples; ++i)
        {
            // A drum-like signal: noise with bursts over the compressor's threshold.
            const float level = (i % 12000) < 2000 ? 1.0f : 0.3f;
            left[(size_t) i] = level * dist(rng);
            right[(size_t) i] = level * dist(rng);
        }
    }
};

void runSecond(benchmark::State& state, float low, float mid, float high, bool glide)
{
    const Audio source;
    Audio work;
    quillon::MasterBus bus;
    bus.prepare(rate);
    bool up = false;

    for (auto _ : state)
    {
        state.PauseTiming();
        work = source;
        state.ResumeTiming();

        const float sign = (glide && (up = ! up)) ? -1.0f : 1.0f;
        for (int start = 0; start < numSamples; start += blockSize)
        {
            const int n = std::min(blockSize, numSamples - start);
            bus.process(work.left.data() + start, work.right.data() + start, n, sign * low, sign * mid, sign * high,
                        0.75f, 0.0f);
        }
        benchmark::DoNotOptimize(work.left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * numSamples);
}

void BM_MasterBusFlatSecond(benchmark::State& state) { runSecond(state, 0.0f, 0.0f, 0.0f, false); }
void BM_MasterBusEqSecond(benchmark::State& state) { runSecond(state, 3.0f, -2.0f, 4.5f, false); }
// The gains flip sign every second, so they glide for a good part of each run.
void BM_MasterBusGlidingEqSecond(benchmark::State& state) { runSecond(state, 9.0f, -9.0f, 9.0f, true); }

void BM_MasterBusOfflineSecond(benchmark::State& state)
{
    const Audio source;
    Audio work;
    for (auto _ : state)
    {
        state.PauseTiming();
        work = source;
        state.ResumeTiming();
        quillon::MasterBus::applyMasterToBuffer(work.left.data(), work.right.data(), numSamples, 3.0f, -2.0f, 4.5f,
                                                0.75f, 0.0f, rate);
        benchmark::DoNotOptimize(work.left.data());
    }
    state.SetItemsProcessed(state.iterations() * numSamples);
}
} // namespace

BENCHMARK(BM_MasterBusFlatSecond)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MasterBusEqSecond)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MasterBusGlidingEqSecond)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MasterBusOfflineSecond)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
