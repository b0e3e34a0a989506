/*
 * Times generatePattern for three genre numbers, with the library parsed and the settings built
 * before the measured loop. The benchmark argument picks the settings through settingsFor, and the
 * workspace, output tracks and random generator are set up once and passed to every iteration. The
 * fixed seed starts each run of the function from the same random sequence. The hits left in the
 * output after each call are summed for a counter of the average pattern size.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "BenchLibraryText.h"
#include "generator/BeatLibrary.h"
#include "generator/PatternGenerator.h"

namespace
{
using namespace quillon;

// A Mid-level request for all twelve tracks with the stages each genre turns on.
GenerationSettings settingsFor(int genre)
{
    GenerationSettings s;
    s.trackSelected.fill(true);
    s.groupGenre.fill(genre);
    s.groupDense = { 1, 0, 1, 0 };
    s.groupTension = { 0, 1, 1, 0 };
    s.tensionOrdinal = 1;
    s.percussionLayer = true;
    s.percussionGenre = genre;
    s.percussionLevel = 1;
    s.percussionLoopChance = { 0.45, 0.25, 0.35 };

    switch (genre)
    {
        case 0: // Hip-Hop: interval hats with rolls, no four on the floor, short snare runs
            s.hatInterval = 2;
            s.allowOpenHat = false;
            s.hatEndRollChance = 0.4;
            s.hatMidRollChance = 0.16;
            s.avoidFourOnTheFloor = true;
            s.maxSnareRun = 8;
            s.dropBeatThreeKicks = true;
            break;
        case 2: // Techno: a hat row, borrowed percussion
            s.technoHatRow = 4;
            s.percussionBorrowChance = { 0.15, 0.15, 0.15 };
            s.percussionBorrowGenre = 1;
            s.keepPercussion = true;
            break;
        // Takes every genre other than 0 and 2; of the registered arguments only 5 lands here.
        default: // Drum'n'Bass: accented hats and a breakbeat
            s.hatInterval = 2;
            s.allowOpenHat = false;
            s.accentedHats = true;
            s.breakbeatClass = 1;
            s.dropBeatThreeKicks = true;
            break;
    }
    return s;
}

void generateOnePattern(benchmark::State& state)
{
    BeatLibrary library;
    library.parse(bench::makeLibraryText(12));
    // The workspace is given a pointer to the library, so the library is declared first and
    // destroyed last.
    GeneratorWorkspace workspace { &library };
    const auto settings = settingsFor((int) state.range(0));
    std::mt19937 rng(42u);
    BeatTracks out;
    size_t hits = 0;

    for (auto _ : state)
    {
        generatePattern(out, workspace, settings, rng);
        benchmark::DoNotOptimize(out.data());

        for (const auto& events : out)
            hits += events.size();
    }

    // An average over the iterations: patterns of 40, 44 and 42 hits report 42.
    state.counters["hitsPerPattern"] = benchmark::Counter((double) hits / (double) state.iterations());
}

BENCHMARK(generateOnePattern)->ArgName("genre")->Arg(0)->Arg(2)->Arg(5)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
