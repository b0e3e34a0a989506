// How long a new instance of the bare processor takes to be ready to sound, in a fresh process:
// construction, prepareToPlay at 48 kHz / 256 frames, then blocks with an audition of track 1
// until one is audible. "first" is the first instance of the process, "second" one more made
// while the first still lives. Wall-clock milliseconds of a machine that may be busy: each figure
// is reported as the lowest and the median of the runs. Then, for the first instance: a host's
// second prepare at another rate and block size ("Reprepare", with the engine's compiles so far,
// which stay 1), and ten seconds of stopped blocks once its sound has died away ("Idle": the
// thread's CPU milliseconds and the control periods the engine performed, which rest at 0).
// "firstBeatLibraryParses" counts the beat library's parses while the first instance started
// (0: it is parsed on its first use).
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>

#include <juce_events/juce_events.h>

#include "BenchEnvironment.h"
#include "StartupRuns.h"
#include "engine/processor/QuillonAudioProcessor.h"

namespace
{
namespace startup = quillon::bench::startup;

constexpr int maxBlocks = (int) (2 * startup::rate) / startup::blockSize;
constexpr int runs = 7;
constexpr const char* childArgument = "--startup-child";

// Makes, prepares and plays one instance until it sounds; adds its figures under `name`.
std::unique_ptr<juce::AudioProcessor> startInstance(const std::string& name, startup::Figures& figures)
{
    const auto start = startup::Clock::now();
    std::unique_ptr<juce::AudioProcessor> plugin(createPluginFilter());
    figures[name + "CreateMs"] = startup::millisecondsSince(start);

    startup::prepareTimed(*plugin, name, figures);

    const auto soundStart = startup::Clock::now();
    dynamic_cast<QuillonAudioProcessor&>(*plugin).auditionTrack(0);
    juce::AudioBuffer<float> buffer(2, startup::blockSize);
    juce::MidiBuffer midi;
    int blocks = 0;
    bool audible = false;
    while (! audible && blocks < maxBlocks)
    {
        buffer.clear();
        plugin->processBlock(buffer, midi);
        ++blocks;
        audible = buffer.getMagnitude(0, startup::blockSize) > 1.0e-4f;
    }
    figures[name + "SoundMs"] = startup::millisecondsSince(soundStart);
    figures[name + "SoundBlocks"] = audible ? blocks : -1;
    figures[name + "ReadyMs"] = startup::millisecondsSince(start);
    return plugin;
}

double threadCpuMilliseconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

// The first instance again: prepared anew as a host does when its settings change, then stopped.
void measureAfterStart(juce::AudioProcessor& plugin, startup::Figures& figures)
{
    auto& processor = dynamic_cast<QuillonAudioProcessor&>(plugin);
    auto& engine = processor.engineHost.liveEngine;
    constexpr double rate = 44100.0;
    constexpr int blockSize = 512;
    const auto start = startup::Clock::now();
    plugin.setRateAndBufferSizeDetails(rate, blockSize);
    plugin.prepareToPlay(rate, blockSize);
    figures["firstReprepareMs"] = startup::millisecondsSince(start);
    figures["firstReprepareCompiles"] = engine.compiles.load();

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    const auto play = [&](double seconds) {
        for (int b = 0; b < (int) (seconds * rate / blockSize); ++b)
        {
            buffer.clear();
            plugin.processBlock(buffer, midi);
        }
    };
    play(4.0);
    const auto periods = engine.periodsPerformed.load();
    const auto cpu = threadCpuMilliseconds();
    play(10.0);
    figures["firstIdleCpuMs"] = threadCpuMilliseconds() - cpu;
    figures["firstIdlePeriods"] = (double) (engine.periodsPerformed.load() - periods);
}

int runChild(const juce::String& root, const juce::File& resultFile)
{
    juce::ScopedJuceInitialiser_GUI juce;
    quillon::paths::setRootForTesting(juce::File(root));
    startup::Figures figures;
    {
        quillon::bench::QuietStart quiet;
        auto first = startInstance("first", figures);
        figures["firstBeatLibraryParses"] = quillon::EventGeneratorService::embeddedLibraryParses();
        auto second = startInstance("second", figures);
        second->releaseResources();
        measureAfterStart(*first, figures);
        first->releaseResources();
    }
    startup::writeFigures(resultFile, figures);
    return figures["firstSoundBlocks"] > 0 && figures["secondSoundBlocks"] > 0 ? 0 : 1;
}

void bareProcessorStartup(benchmark::State& state)
{
    startup::measureChildrenInFolder<quillon::bench::BenchFolder>(state, childArgument, runs);
}
BENCHMARK(bareProcessorStartup)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace

int main(int argc, char** argv) { return startup::benchmarkMain(argc, argv, childArgument, runChild); }
