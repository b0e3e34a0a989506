// How long a new instance of the bare processor takes to be ready to sound, in a fresh process:
// construction, prepareToPlay at 48 kHz / 256 frames, then blocks with an audition of track 1
// until one is audible. "first" is the first instance of the process, "second" one more made
// while the first still lives. Wall-clock milliseconds of a machine that may be busy: each figure
// is reported as the lowest and the median of the runs.
#include <benchmark/benchmark.h>

#include <cmath>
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

int runChild(const juce::String& root, const juce::File& resultFile)
{
    juce::ScopedJuceInitialiser_GUI juce;
    quillon::paths::setRootForTesting(juce::File(root));
    startup::Figures figures;
    {
        quillon::bench::QuietStart quiet;
        auto first = startInstance("first", figures);
        auto second = startInstance("second", figures);
        second->releaseResources();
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
