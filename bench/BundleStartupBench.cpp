// How long the built VST3 and LV2 bundles take to be ready to play in a fresh process, hosted the
// way a host with a saved plug-in list does: find the plug-in in its bundle, make an instance,
// prepare it at 48 kHz / 256 frames and play its first block. "first" is the first instance of the
// process (it loads the bundle), "second" one more made while the first still lives. Wall-clock
// milliseconds, lowest and median of the runs.
#include <benchmark/benchmark.h>

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "StartupRuns.h"

namespace
{
namespace startup = quillon::bench::startup;

using startup::blockSize;
using startup::rate;
constexpr int runs = 7;
constexpr const char* childArgument = "--bundle-startup-child";

std::unique_ptr<juce::AudioPluginFormat> makeFormat(const juce::String& kind)
{
    if (kind == "vst3")
        return std::make_unique<juce::VST3PluginFormat>();
    return std::make_unique<juce::LV2PluginFormat>();
}

std::unique_ptr<juce::AudioPluginInstance> startInstance(juce::AudioPluginFormat& format,
                                                         const juce::PluginDescription& description,
                                                         const std::string& name, startup::Figures& figures,
                                                         startup::Clock::time_point start)
{
    juce::String error;
    auto plugin = format.createInstanceFromDescription(description, rate, blockSize, error);
    if (plugin == nullptr)
        return nullptr;
    figures[name + "CreateMs"] = startup::millisecondsSince(start);

    startup::prepareTimed(*plugin, name, figures);

    const auto blockStart = startup::Clock::now();
    juce::AudioBuffer<float> buffer(2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin->processBlock(buffer, midi);
    figures[name + "FirstBlockMs"] = startup::millisecondsSince(blockStart);
    figures[name + "ReadyMs"] = startup::millisecondsSince(start);
    return plugin;
}

int runChild(const juce::String& kind, const juce::File& resultFile)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto format = makeFormat(kind);
    startup::Figures figures;

    const auto start = startup::Clock::now();
    juce::String fileOrIdentifier = KORVANTA_VST3_BUNDLE;
    if (kind == "lv2")
    {
        // LV2 plug-ins are found by URI once their bundle's folder has been searched.
        const auto folder = juce::File(KORVANTA_LV2_BUNDLE).getParentDirectory();
        format->searchPathsForPlugins(juce::FileSearchPath(folder.getFullPathName()), false, false);
        fileOrIdentifier = KORVANTA_LV2_URI;
    }
    juce::OwnedArray<juce::PluginDescription> found;
    format->findAllTypesForFile(found, fileOrIdentifier);
    if (found.isEmpty())
        return 1;
    figures["firstFindMs"] = startup::millisecondsSince(start);

    auto first = startInstance(*format, *found[0], "first", figures, start);
    auto second =
        first != nullptr ? startInstance(*format, *found[0], "second", figures, startup::Clock::now()) : nullptr;
    if (second == nullptr)
        return 1;
    second->releaseResources();
    first->releaseResources();
    startup::writeFigures(resultFile, figures);
    return 0;
}

void bundleStartup(benchmark::State& state, const char* kind)
{
    for (auto _ : state)
        startup::measureChildren(state, { childArgument, kind }, runs);
}
BENCHMARK_CAPTURE(bundleStartup, vst3, "vst3")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(bundleStartup, lv2, "lv2")->Iterations(1)->Unit(benchmark::kSecond);
} // namespace

int main(int argc, char** argv)
{
    return startup::benchmarkMain(argc, argv, childArgument,
                                  [](const juce::String& kind, const juce::File& resultFile) {
                                      startup::useOwnHome("korvanta-bundle-bench-home");
                                      return runChild(kind, resultFile);
                                  });
}
