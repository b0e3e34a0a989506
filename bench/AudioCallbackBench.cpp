// One second of audio of a dense project through the plug-in's audio callback: twelve tracks with
// a hit on every sixteenth note of an eight-bar pad, each track playing a short sample in the
// engine (or, in the MIDI variant, sent as MIDI). The "realtime" counter is seconds of audio
// rendered per second of CPU: the real-time factor.
//
// The full-project benchmark plays the factory kit with every track on the three send buses, the
// LFOs and the master bus, in 128-frame blocks at 48 kHz, and also reports its worst block: the
// longest single callback ("worstBlockUs") and that time as a share of the block's duration
// ("worstBlockLoad", 1 = the whole block). Its cost per second of audio is the same from the first
// second on (the kit's samples are in the engine after the warm-up); "FullProjectTenSeconds" plays a
// fixed ten seconds, for instruction counts under callgrind that compare between builds.
// "SixteenStoppedInstances" is what idle instances of a host's template cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/Paths.h"
#include "support/DenseProject.h"
#include "BenchEnvironment.h"

namespace
{
constexpr int kLayer = 7;

using quillon::bench::BenchFolder;
using quillon::bench::QuietStart;

std::unique_ptr<QuillonAudioProcessor> makeDenseProcessor(double rate, int blockSize, bool toMidi)
{
    const QuietStart quiet;
    auto processor = std::make_unique<QuillonAudioProcessor>();
    processor->setRateAndBufferSizeDetails(rate, blockSize);
    processor->prepareToPlay(rate, blockSize);

    auto& project = *processor->projectState;
    for (int t = 0; t < quillon::kNumTracks; ++t)
    {
        auto& events = project.getBeatSlot(0).tracks[(size_t) t];
        for (int step = 0; step < quillon::kNumSteps; ++step)
        {
            quillon::BeatEventV3 e;
            e.step = step;
            e.velocity = 60 + (step * 7 + t) % 60;
            e.ratchet = step % 8 == 7;
            e.ratchetCount = 3;
            events.push_back(e);
        }

        // A tenth of a second of noise per track.
        const int table = t * quillon::kNumSampleLayers + kLayer + 1;
        const juce::String f = "f " + juce::String(table) + " 0 4410 21 1";
        processor->engineHost.liveEngine.queueScoreEvent(f.toRawUTF8());
        processor->engineHost.liveEngine.tableFrames[t][kLayer] = 4410;
        processor->trackSamples.trackLayer[(size_t) t] = kLayer;
        processor->onDidChangeTrackMidiRouting(t, toMidi ? 1 : 0);
    }
    project.getBeat(0).setProperty(quillon::keys::StartBeatKey, 0, nullptr);
    project.getBeat(0).setProperty(quillon::keys::EndBeatKey, 7, nullptr);
    processor->sendBeatToEngine(0);

    auto cue = quillon::EngineCommand::make(quillon::EngineCommand::CueBeat);
    cue.beat = 0;
    processor->pushCommand(cue);

    processor->setSyncEnabled(false);
    processor->isPlaying.store(true);
    return processor;
}

void renderDenseProject(benchmark::State& state, bool toMidi)
{
    BenchFolder folder;
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    auto processor = makeDenseProcessor(rate, blockSize, toMidi);

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize(64 * 1024);
    const int blocksPerSecond = (int) (rate / blockSize);

    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            midi.clear();
            processor->processBlock(buffer, midi);
            benchmark::DoNotOptimize(buffer.getReadPointer(0));
        }
    }
    const double secondsPerIteration = blocksPerSecond * (double) blockSize / rate;
    state.counters["realtime"] = benchmark::Counter(secondsPerIteration, benchmark::Counter::kIsIterationInvariantRate);
    processor->releaseResources();
}

void BM_FullProjectWithSendsAndMaster(benchmark::State& state)
{
    BenchFolder folder;
    constexpr double rate = 48000.0;
    constexpr int blockSize = 128;
    std::unique_ptr<QuillonAudioProcessor> processor;
    {
        const QuietStart quiet;
        processor = std::make_unique<QuillonAudioProcessor>();
        processor->setRateAndBufferSizeDetails(rate, blockSize);
        processor->prepareToPlay(rate, blockSize);
    }
    quillon::test::fillDenseProject(*processor);
    processor->setSyncEnabled(false);
    processor->isPlaying.store(true);

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize(64 * 1024);
    const int blocksPerSecond = (int) (rate / blockSize);
    // Warm-up: the kit's samples are read into the engine and the first hits start.
    for (int b = 0; b < blocksPerSecond; ++b)
    {
        midi.clear();
        processor->processBlock(buffer, midi);
    }

    double worstSeconds = 0.0;
    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            midi.clear();
            const auto start = std::chrono::steady_clock::now();
            processor->processBlock(buffer, midi);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            worstSeconds = std::max(worstSeconds, took.count());
            benchmark::DoNotOptimize(buffer.getReadPointer(0));
        }
    }
    const double secondsPerIteration = blocksPerSecond * (double) blockSize / rate;
    state.counters["realtime"] = benchmark::Counter(secondsPerIteration, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["worstBlockUs"] = worstSeconds * 1.0e6;
    state.counters["worstBlockLoad"] = worstSeconds / (blockSize / rate);
    processor->releaseResources();
}

// Sixteen instances of the default project with the transport stopped, as one host runs them: a
// 256-frame block of each in turn at 48 kHz, once their sound has died away. Reports the CPU time
// per second of audio of all sixteen, and what each block still did on average: control periods
// performed, track-parameter passes, engine channel writes, and master bus blocks left alone.
void BM_SixteenStoppedInstances(benchmark::State& state)
{
    BenchFolder folder;
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int instances = 16;
    std::vector<std::unique_ptr<QuillonAudioProcessor>> processors;
    {
        const QuietStart quiet;
        for (int i = 0; i < instances; ++i)
        {
            processors.push_back(std::make_unique<QuillonAudioProcessor>());
            processors.back()->setRateAndBufferSizeDetails(rate, blockSize);
            processors.back()->prepareToPlay(rate, blockSize);
        }
    }
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    const int blocksPerSecond = (int) (rate / blockSize);
    const auto play = [&](int blocks) {
        for (int b = 0; b < blocks; ++b)
            for (auto& processor : processors)
            {
                midi.clear();
                processor->processBlock(buffer, midi);
                benchmark::DoNotOptimize(buffer.getReadPointer(0));
            }
    };
    // Longer than the engine stays awake after its last sound.
    play(3 * blocksPerSecond);

    struct Work
    {
        int64_t periods = 0, pushes = 0, writes = 0, rested = 0;
    };
    const auto work = [&] {
        Work w;
        for (auto& p : processors)
        {
            w.periods += p->engineHost.liveEngine.periodsPerformed.load();
            w.pushes += p->trackChannels.pushes;
            w.writes += p->engineHost.liveEngine.channelWrites;
            w.rested += p->masterBus.blocksRested;
        }
        return w;
    };
    const auto before = work();
    int64_t blocks = 0;
    for (auto _ : state)
    {
        play(blocksPerSecond);
        blocks += (int64_t) blocksPerSecond * instances;
    }
    const auto after = work();
    const auto perBlock = [&](int64_t count) { return (double) count / (double) std::max<int64_t>(1, blocks); };
    state.counters["periodsPerBlock"] = perBlock(after.periods - before.periods);
    state.counters["trackPassesPerBlock"] = perBlock(after.pushes - before.pushes);
    state.counters["channelWritesPerBlock"] = perBlock(after.writes - before.writes);
    state.counters["masterRestedPerBlock"] = perBlock(after.rested - before.rested);
    for (auto& processor : processors)
        processor->releaseResources();
}

void BM_DenseProjectThroughTheEngine(benchmark::State& state) { renderDenseProject(state, false); }
void BM_DenseProjectAsMidi(benchmark::State& state) { renderDenseProject(state, true); }
} // namespace

BENCHMARK(BM_DenseProjectThroughTheEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseProjectAsMidi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullProjectWithSendsAndMaster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixteenStoppedInstances)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullProjectWithSendsAndMaster)
    ->Name("FullProjectTenSeconds")
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
