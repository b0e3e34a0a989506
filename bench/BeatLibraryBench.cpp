/*
 * Times how long BeatLibrary takes to parse a generated text, which is built once outside the
 * timed loop, at 12 and at 100 patterns per key.
 */
#include <benchmark/benchmark.h>

#include "BenchLibraryText.h"
#include "generator/BeatLibrary.h"

namespace
{
void parseLibrary(benchmark::State& state)
{
    const auto text = quillon::bench::makeLibraryText((int) state.range(0));
    quillon::BeatLibrary library;

    for (auto _ : state)
    {
        library.parse(text);
        benchmark::DoNotOptimize(library.patterns.data());
    }

    // Bytes add up over all iterations, while the pattern count is what the last parse left.
    state.SetBytesProcessed((int64_t) state.iterations() * (int64_t) text.size());
    state.counters["patterns"] = (double) library.patterns.size();
    state.counters["textKiB"] = (double) text.size() / 1024.0;
}

BENCHMARK(parseLibrary)->Arg(12)->Arg(100)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
