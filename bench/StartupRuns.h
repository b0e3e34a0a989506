#pragma once

// Start-up figures of a fresh process: the benchmark runs its own executable again with a child
// argument for every sample, so the first instance of each run pays what only the first in a
// process pays (library start, the factory samples' install check, the desktop), and reads back
// the figures the child wrote. Shared by the benchmarks of the bare processor and of the bundles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

namespace quillon::bench::startup
{
using Figures = std::map<std::string, double>;
using Clock = std::chrono::steady_clock;

inline constexpr double rate = 48000.0;
inline constexpr int blockSize = 256;

inline double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Prepares `plugin` as a host does; adds how long that took under `name` + "PrepareMs".
inline void prepareTimed(juce::AudioProcessor& plugin, const std::string& name, Figures& figures)
{
    const auto start = Clock::now();
    plugin.setRateAndBufferSizeDetails(rate, blockSize);
    plugin.prepareToPlay(rate, blockSize);
    figures[name + "PrepareMs"] = millisecondsSince(start);
}

inline void writeFigures(const juce::File& file, const Figures& figures)
{
    juce::String text;
    for (const auto& [name, value] : figures)
        text << name << " " << juce::String(value, 3) << "\n";
    file.replaceWithText(text);
}

// Points HOME at a folder of the benchmark's own, named `name` in the temporary folder: the
// bundles' instances read and write the user's folders.
inline void useOwnHome(const char* name)
{
    const auto home = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile(name);
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
}

// Runs this executable with `arguments` after the program name, waits for it and reads the
// figures it wrote to the file named by its last argument. Empty when the child failed.
inline Figures runChild(juce::StringArray arguments)
{
    const auto resultFile = juce::File::createTempFile(".startup");
    arguments.insert(0, juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName());
    arguments.add(resultFile.getFullPathName());

    Figures figures;
    juce::ChildProcess child;
    if (child.start(arguments, 0) && child.waitForProcessToFinish(120000) && child.getExitCode() == 0)
        for (const auto& line : juce::StringArray::fromLines(resultFile.loadFileAsString()))
            if (line.containsChar(' '))
                figures[line.upToFirstOccurrenceOf(" ", false, false).toStdString()] =
                    line.fromFirstOccurrenceOf(" ", false, false).getDoubleValue();
    resultFile.deleteFile();
    return figures;
}

// Runs `runs` children after one unmeasured child (which writes what a first start on a new
// machine writes) and reports each figure's lowest and median value.
inline void measureChildren(benchmark::State& state, const juce::StringArray& arguments, int runs)
{
    runChild(arguments);
    std::map<std::string, std::vector<double>> values;
    for (int r = 0; r < runs; ++r)
    {
        const auto figures = runChild(arguments);
        if (figures.empty())
        {
            state.SkipWithError("a start-up run failed");
            return;
        }
        for (const auto& [name, value] : figures)
            values[name].push_back(value);
    }

    for (auto& [name, list] : values)
    {
        std::sort(list.begin(), list.end());
        state.counters[name + "Min"] = list.front();
        state.counters[name + "Median"] = list[list.size() / 2];
    }
}
// measureChildren with the path of a `Folder` (made for the benchmark, living across the runs) as
// the children's argument after `childArgument`.
template <typename Folder>
void measureChildrenInFolder(benchmark::State& state, const char* childArgument, int runs)
{
    Folder folder;
    for (auto _ : state)
        measureChildren(state, { childArgument, folder.root.getFullPathName() }, runs);
}

// The main of a benchmark that runs itself again: with `childArgument` first, `child` runs with the
// two arguments after it (the last names the figures' file); otherwise the benchmarks run.
inline int benchmarkMain(int argc, char** argv, const char* childArgument,
                         const std::function<int(const juce::String&, const juce::File&)>& child)
{
    if (argc == 4 && juce::String(argv[1]) == childArgument)
        return child(argv[2], juce::File(argv[3]));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
} // namespace quillon::bench::startup
